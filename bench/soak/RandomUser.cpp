/*
 * Drives the tool's windows from a 5 ms timer, one random step after another. Each poll serves
 * whatever is open, in the order message box, progress window, programming dialog, port window,
 * and otherwise runs the front of the action queue. Once the queue is empty and no call posted by
 * later() is outstanding, the step is audited and the next one planned, or the event loop quits if
 * the end time has passed. Writes are announced to the oracle just before the click that sends
 * them, so that the audit can judge what the device received.
 */
#include "RandomUser.h"

#include "FaultPlan.h"
#include "WindowEdits.h"
#include "WindowIntent.h"

#include "FoundByClass.h"
#include "MainWindow.h"
#include "PortWindow.h"
#include "ProgrammingDialog.h"
#include "ProgressWindow.h"
#include "SettingFields.h"
#include "ToolWindows.h"

#include <QApplication>
#include <QLineEdit>

#include <array>
#include <memory>

namespace {

using namespace std::chrono_literals;

constexpr auto PollInterval = 5ms;
constexpr auto ActionPatience = 3s;
// Longer than any step takes: a learning procedure is cancelled after at most 15 s.
constexpr auto StepDeadline = 90s;

using enum ProgrammingDialog::Operation;

} // namespace

// Members are initialised in declaration order, so portWindow_, programming_ and progress_ must
// stay declared above the widget structs built from them.
RandomUser::RandomUser(ToolWindows& windows, const SettingsDocument& document,
                       sim::SimulatedDevice& device, SettingsOracle& oracle, StepAudit& audit,
                       StallMonitor& monitor, std::uint32_t seed, Clock::time_point until,
                       std::function<void()> report)
    : windows_(windows), portWindow_(toolWindow<PortWindow>()),
      programming_(toolWindow<ProgrammingDialog>()), progress_(toolWindow<ProgressWindow>()),
      document_(document), mainForm_(windows.main()), portForm_(portWindow_),
      programmingForm_(programming_), progressForm_(progress_), device_(device), oracle_(oracle),
      audit_(audit), monitor_(monitor), random_(seed), until_(until), report_(std::move(report)),
      boxes_([this](const QMessageBox& box) {
          // A box without a Yes button gets Yes whatever confirm_ says. In a step that does not
          // confirm, other boxes get No, except that a second question while the progress window
          // is open gets Yes.
          if (!box.button(QMessageBox::Yes) || confirm_)
              return QMessageBox::Yes;
          if (progress_.isVisible()) {
              if (cancelRefused_)
                  return QMessageBox::Yes;
              cancelRefused_ = true;
          }
          return QMessageBox::No;
      })
{
    connect(&poll_, &QTimer::timeout, this, &RandomUser::poll);
    poll_.start(PollInterval);
    beginStep();
}

bool RandomUser::chance(double probability)
{
    return std::bernoulli_distribution(probability)(random_);
}

std::chrono::milliseconds RandomUser::between(int lowMs, int highMs)
{
    return std::chrono::milliseconds(std::uniform_int_distribution(lowMs, highMs)(random_));
}

void RandomUser::later(std::function<void()> what)
{
    // Counted from the posting, not from the start of the call, and released only when what()
    // returns. While a click sits in a modal loop, running_ stays above zero and poll() holds back
    // the queue.
    ++running_;
    QTimer::singleShot(0, this, [this, what = std::move(what)] {
        what();
        --running_;
    });
}

RandomUser::Action RandomUser::click(QAbstractButton* button)
{
    // The action is done as soon as the click is posted; poll() then waits on running_ before it
    // asks the next action.
    return [this, button] {
        later([button] { button->click(); });
        return true;
    };
}

RandomUser::Action RandomUser::pause(std::chrono::milliseconds duration)
{
    // Measured from the moment the action came to the front of the queue, so time spent on earlier
    // actions does not shorten the pause.
    return [this, duration] { return Clock::now() - actionSince_ >= duration; };
}

// Each true result also counts one abandoned edit, so an action should finish, or stop waiting, as
// soon as it gets one.
bool RandomUser::gaveUp()
{
    if (Clock::now() - actionSince_ < ActionPatience)
        return false;
    ++step_.editsGivenUp;
    return true;
}

void RandomUser::poll()
{
    const Clock::time_point now = Clock::now();
    // Tested before any window is served, so that a step stuck behind an open window still reaches
    // its rescue.
    if (now > deadline_)
        rescue();
    if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr)
        return; // the answerer presses its button
    if (progress_.isVisible())
        return workProgressWindow();
    // With the progress window gone its times are dropped, and the next one draws its own.
    cancelAt_.reset();
    pullAt_.reset();
    if (programming_.isVisible())
        return workProgramDialog();
    // The flags last as long as the dialog is visible; clearing them here lets the next opening be
    // worked afresh.
    dialogWorked_ = false;
    dialogOkReturned_ = false;
    if (portWindow_.isVisible())
        return workPortWindow();
    portWindowWorked_ = false;

    // One move at a time: the next waits until what the last one posted has returned.
    if (running_ > 0)
        return;
    if (!actions_.empty()) {
        // An action that returns false stays in front and is asked again 5 ms later. The clock for
        // pause() and gaveUp() restarts only when one completes.
        if (actions_.front()()) {
            actions_.pop_front();
            actionSince_ = now;
        }
        return;
    }
    // Runs before the end time is tested, so the last step is audited too.
    endStep();
    if (now >= until_) {
        poll_.stop();
        QCoreApplication::quit();
        return;
    }
    beginStep();
}

Step::Kind RandomUser::chooseStep()
{
    using Kind = Step::Kind;
    // A cable pulled during a learning procedure is still out when the next step is chosen, so
    // plugging in takes precedence.
    if (!device_.running())
        return Kind::PlugIn;
    const MainWindowWidgets& ui = mainForm_;
    if (!ui.ler->isEnabled())
        return chance(0.85) ? Kind::Config : Kind::HangUp;
    constexpr std::array kinds = {Kind::Ler,    Kind::Gravar, Kind::Programar, Kind::Watch,
                                  Kind::Config, Kind::HangUp, Kind::OtherCar};
    // The weights pair with kinds by position and add up to 106, so Gravar is drawn in 25 of 106
    // cases, about 24 %. A draw whose button is disabled becomes Ler below.
    const Kind kind =
        kinds[std::discrete_distribution<std::size_t>({20, 25, 20, 15, 8, 12, 6})(random_)];
    if ((kind == Kind::Gravar && !ui.gravar->isEnabled()) ||
        (kind == Kind::Programar && !ui.prog->isEnabled()))
        return Kind::Ler;
    return kind;
}

void RandomUser::beginStep()
{
    step_ = Step{};
    step_.kind = chooseStep();
    // Marks where this step's answers begin in the list, which goes on growing over the whole run.
    step_.firstBox = boxes_.answers().size();
    const Clock::time_point now = Clock::now();
    actionSince_ = now;
    deadline_ = now + StepDeadline;
    confirm_ = chance(0.9);
    cancelRefused_ = false;
    port_ = QString::fromStdString(device_.portName());
    // Steps that stop or start the device get no plan; about 60 % of the others do.
    if (step_.kind != Step::Kind::HangUp && step_.kind != Step::Kind::PlugIn && chance(0.6)) {
        step_.faults = randomFaultPlan(random_);
        device_.setFaultsInTurn(step_.faults);
    }

    const MainWindowWidgets& ui = mainForm_;
    switch (step_.kind) {
    case Step::Kind::Ler:
        // ui refers to the member mainForm_, so the captured reference stays valid after
        // beginStep() has returned.
        actions_.push_back([this, &ui] {
            later([this, &ui] {
                // Noted right before the click, because click() on a disabled button does nothing
                // and no read would follow.
                step_.settingsRead = ui.ler->isEnabled();
                ui.ler->click();
            });
            return true;
        });
        break;
    case Step::Kind::Gravar:
        planGravar();
        break;
    case Step::Kind::Programar:
        actions_.push_back(click(ui.prog));
        break;
    case Step::Kind::Watch:
        actions_.push_back(pause(between(500, 4000)));
        break;
    case Step::Kind::Config:
        if (chance(0.05))
            port_ = QStringLiteral("ttyNOSUCH");
        actions_.push_back(click(ui.config));
        break;
    case Step::Kind::HangUp:
        actions_.push_back(pullCable());
        actions_.push_back(pause(between(300, 3000)));
        plugIn();
        break;
    case Step::Kind::PlugIn:
        plugIn();
        break;
    case Step::Kind::OtherCar:
        // Between two steps, when nothing the device received is left unaudited.
        device_.changeModule();
        // The settings are taken after the change, so the oracle starts from the new module's
        // bytes.
        oracle_.changeModule(device_.settings());
        actions_.push_back(pause(between(300, 3000)));
        // Gravar then and there, as a user who has not noticed: the window shows the first car.
        if (chance(0.5))
            planGravar();
        break;
    }
}

void RandomUser::endStep()
{
    monitor_.runExcused([this] {
        // Faults the step did not use must not spoil replies in the next one, which may set no
        // plan. step_.faults keeps its own copy for the audit.
        device_.setFaultsInTurn({});
        audit_.finish(step_, boxes_.answers());
        report_();
    });
}

RandomUser::Action RandomUser::pullCable()
{
    // Completes at once, which lets workProgressWindow() call it directly, outside the queue.
    return [this] {
        monitor_.runExcused([this] { device_.stop(); });
        ++step_.cablePulls;
        return true;
    };
}

void RandomUser::plugIn()
{
    actions_.push_back([this] {
        monitor_.runExcused([this] { device_.start(); });
        // Asked again once the device runs, because workPortWindow() types port_ and beginStep()
        // took the name before the start.
        port_ = QString::fromStdString(device_.portName());
        return true;
    });
    actions_.push_back(click(mainForm_.config));
}

void RandomUser::planGravar()
{
    for (int edits = std::uniform_int_distribution(0, 3)(random_); edits > 0; --edits)
        planEdit();
    // The focus leaves the last field, so its entry check runs before the block is foreseen.
    actions_.push_back([this] {
        // Activation is requested again at each poll. After ActionPatience the action goes on
        // without it, and the wait is counted as given up.
        if (QApplication::activeWindow() != &windows_.main() && !gaveUp()) {
            windows_.main().activateWindow();
            return false;
        }
        later([this] { mainForm_.rpm_adj->setFocus(); });
        return true;
    });
    actions_.push_back([this] {
        later([this] {
            const MainWindowWidgets& ui = mainForm_;
            // The block is foreseen only if the click will go through: the button is enabled and
            // the step answers Yes. It is worked out in the same posted call as the click, so no
            // other event can change the window in between, and announced first because the click
            // may send it before returning.
            if (ui.gravar->isEnabled() && confirm_)
                if (const std::optional<SettingsBytes> block =
                        blockFromWindow(windows_.main(), document_)) {
                    oracle_.expectBlock(*block);
                    step_.blockMeant = true;
                }
            ui.gravar->click();
        });
        return true;
    });
}

void RandomUser::planEdit()
{
    if (chance(0.6))
        return planFieldEdit();
    actions_.push_back([this] {
        // Picked when the action runs, not when it is planned, so it reflects the edits made
        // before it. If there is no control to pick, the action simply completes.
        if (QAbstractButton* control = randomControl(mainForm_, random_))
            later([control] { control->click(); });
        return true;
    });
}

void RandomUser::planFieldEdit()
{
    // The focus moves into the field, the text is typed, and the focus leaves for the idle
    // speed, which runs the field's entry check; a box it shows is answered.
    auto field = std::make_shared<std::optional<SettingField>>();
    // Both actions share field, since the first chooses it long after this method has returned. If
    // the first gives up, field stays empty and the second does nothing.
    actions_.push_back([this, field] {
        if (QApplication::activeWindow() != &windows_.main()) {
            windows_.main().activateWindow();
            return gaveUp();
        }
        *field = randomEnabledField(mainForm_, random_);
        if (*field)
            later([edit = settingEdit(mainForm_, **field)] { edit->setFocus(); });
        return true;
    });
    actions_.push_back([this, field] {
        if (!*field)
            return true;
        QLineEdit* edit = settingEdit(mainForm_, **field);
        // The focus was requested by a posted call, so it may arrive late. Text set without it
        // would not be checked, as no focus would leave the field.
        if (QApplication::focusWidget() != edit)
            return gaveUp();
        edit->setText(randomEntry(mainForm_, **field, random_, chance(0.9)));
        later([this] { mainForm_.rpm_adj->setFocus(); });
        return true;
    });
}

void RandomUser::workPortWindow()
{
    // One press for each opening: the poll comes round every 5 ms and would otherwise post a click
    // each time until the window closes.
    if (portWindowWorked_)
        return;
    portWindowWorked_ = true;
    const PortWindowWidgets& ui = portForm_;
    ui.combo_porta->setEditText(port_);
    QAbstractButton* button = chance(0.95) ? ui.button_OK : ui.button_Cancel;
    later([button] { button->click(); });
}

void RandomUser::workProgramDialog()
{
    const ProgrammingDialogWidgets& ui = programmingForm_;
    if (dialogWorked_) {
        // OK has returned and the dialog is still open: its click ended in an error box.
        if (dialogOkReturned_) {
            dialogOkReturned_ = false;
            later([&ui] { ui.button_Cancel->click(); });
        }
        return;
    }
    dialogWorked_ = true;
    if (chance(0.05)) {
        later([&ui] { ui.button_Cancel->click(); });
        return;
    }
    const std::array operations = {ui.prog_type_item0, ui.prog_type_item1, ui.prog_type_item2,
                                   ui.prog_type_item3};
    const std::array shares = {ui.mix_values_item0, ui.mix_values_item1, ui.mix_values_item2,
                               ui.mix_values_item3, ui.mix_values_item4};
    // The drawn number serves both as the operation and as the index into operations, so that
    // array must keep the order of ProgrammingDialog::Operation. The weights add up to 100 and
    // read as percentages.
    const int operation = std::discrete_distribution<int>({35, 20, 20, 25})(random_);
    // The shares take a click only while the mixture is the operation.
    operations[Mixture]->click();
    shares[std::uniform_int_distribution<std::size_t>(0, shares.size() - 1)(random_)]->click();
    operations[static_cast<std::size_t>(operation)]->click();
    later([this, &ui, operation] {
        // Only a confirmed mixture is announced, and before OK is clicked, as the write may happen
        // inside that click.
        if (operation == Mixture && confirm_)
            if (const std::optional<std::uint8_t> byte =
                    mixtureByteFromDialog(windows_.main(), programming_)) {
                oracle_.expectMixture(*byte);
                step_.mixtureMeant = true;
            }
        ui.button_OK->click();
        // Set after click() returns, so the dialog is not cancelled while OK is still at work in a
        // modal loop.
        dialogOkReturned_ = true;
    });
}

void RandomUser::workProgressWindow()
{
    const Clock::time_point now = Clock::now();
    // Empty for a window that has just appeared and after a cancel was clicked. Since No is
    // answered at most once a step, two waits of 15 s come to 30 s, well within StepDeadline.
    if (!cancelAt_) {
        // Cancelled early, or left until the procedure completes (a few seconds) or the wait
        // runs out.
        cancelAt_ = now + (chance(0.4) ? between(300, 6000) : 15s);
        if (chance(0.15))
            pullAt_ = now + between(200, 4000);
    }
    // Cleared before the pull, so one drawn time gives one pull.
    if (pullAt_ && now >= *pullAt_) {
        pullAt_.reset();
        pullCable()();
    }
    if (now >= *cancelAt_) {
        // A cancel answered No leaves the window open: another time is chosen then.
        cancelAt_.reset();
        later([this] { progressForm_.button_Cancel->click(); });
    }
}

void RandomUser::rescue()
{
    ++step_.rescues;
    // A fresh deadline gives the rescue 90 s to take effect; without it every poll would rescue
    // again.
    deadline_ = Clock::now() + StepDeadline;
    // With the queue empty, the step ends as soon as the windows are closed and the posted calls
    // have returned.
    actions_.clear();
    // Only the first visible window is cancelled, in the order poll() serves them.
    if (progress_.isVisible())
        later([this] { progressForm_.button_Cancel->click(); });
    else if (programming_.isVisible())
        later([this] { programmingForm_.button_Cancel->click(); });
    else if (portWindow_.isVisible())
        later([this] { portForm_.button_Cancel->click(); });
}
