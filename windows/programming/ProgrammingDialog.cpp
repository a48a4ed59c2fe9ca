/*
 * Runs one programming operation on the module: learning, resetting what was learnt, or writing
 * the ethanol mixture. run() clears outcome_ and blocks in exec(); OK checks and confirms the
 * choice, then program() starts a coroutine that fills outcome_ as the session answers. Each
 * coroutine holds a Running, which locks the dialog, makes done() refuse to close it, and closes
 * it when the coroutine ends. So run() returns only after the operation is over.
 */
#include "ProgrammingDialog.h"

#include "DeviceSession.h"
#include "ModuleMessages.h"
#include "ProgressWindow.h"
#include "SettingsDocument.h"
#include "VerifiedWrite.h"
#include "WindowForms.h"

#include "HeldSettings.h"
#include "SettingsCodec.h"

#include "FormSetup.h"
#include "GuardedConnect.h"
#include "MessageBox.h"

#include <QButtonGroup>

#include <array>
#include <initializer_list>
#include <variant>

namespace {

// Items of mix_values, the ethanol share.
enum Share { Share0, Share25, Share50, Share75, Share100 };

// Ids are given by position, from 0, because checkedId() is later compared with and cast to
// enumerators. The order of the buttons passed in therefore has to match Share and Operation. The
// group is a child of owner, which deletes it.
QButtonGroup* radioGroup(QObject* owner, std::initializer_list<QAbstractButton*> items)
{
    auto* group = new QButtonGroup(owner);
    int item = 0;
    for (QAbstractButton* button : items)
        group->addButton(button, item++);
    return group;
}

// The correction, in percent, that the module applies at the share with the maximum
// correction limit. The ends are 1 and limit - 1, not 0 and limit.
double mixtureCorrection(double limit, int share)
{
    // With a limit of 40 the five shares give 1, 10, 20, 30 and 39.
    switch (share) {
    case Share0:
        return 1.0;
    case Share25:
        return limit * 0.25;
    case Share50:
        return limit * 0.5;
    case Share75:
        return limit * 0.75;
    default: // Share100
        return limit - 1.0;
    }
}

// The mixture byte for share at the module's maximum correction.
std::uint8_t mixtureByte(const SettingsBytes& moduleNow, int share)
{
    // The limit comes from the module bytes that the write hands in, not from the text in the
    // window.
    const double limit = byteToPercent(moduleNow[settings::CorrectionLimit]);
    // Any byte's limit gives a correction that encodes.
    return percentToByte(mixtureCorrection(limit, share)).value();
}

void reportSuccess()
{
    shell::showMessage(QStringLiteral("Programação OK"), QStringLiteral("Programação"));
}

} // namespace

ProgrammingDialog::ProgrammingDialog(DeviceSession& session, const SettingsDocument& document,
                                     QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ProgrammingDialog>()), session_(session),
      document_(document)
{
    ui_->setupUi(this);
    finishSetup(this);
    progTypeItems_ = radioGroup(this, {ui_->prog_type_item0, ui_->prog_type_item1,
                                       ui_->prog_type_item2, ui_->prog_type_item3});
    mixValuesItems_ =
        radioGroup(this, {ui_->mix_values_item0, ui_->mix_values_item1, ui_->mix_values_item2,
                          ui_->mix_values_item3, ui_->mix_values_item4});
    // Comes after the groups are made, since it connects to progTypeItems_.
    connectSignals();
}

ProgrammingDialog::~ProgrammingDialog() = default;

// Only the address is kept, so progress has to outlive its use here. The call has to come before a
// learning operation, as learn() uses the pointer without testing it.
void ProgrammingDialog::useProgressWindow(ProgressWindow& progress)
{
    progressWindow_ = &progress;
}

ProgrammingOutcome ProgrammingDialog::run()
{
    // Cleared for each showing, so that a cancelled or refused run does not return the outcome of
    // the one before.
    outcome_ = {};
    exec();
    return outcome_;
}

void ProgrammingDialog::connectSignals()
{
    shell::connectHandler(progTypeItems_, &QButtonGroup::idToggled, this,
                          &ProgrammingDialog::prog_typeClick);
    shell::connectHandler(ui_->button_OK, &QPushButton::clicked, this,
                          &ProgrammingDialog::button_OKClick);
    shell::connectHandler(ui_->button_Cancel, &QPushButton::clicked, this,
                          &ProgrammingDialog::button_CancelClick);
}

void ProgrammingDialog::prog_typeClick()
{
    // idToggled arrives for the button left as well as for the one taken; asking the group for its
    // checked id gives the right state both times.
    ui_->mix_values->setEnabled(progTypeItems_->checkedId() == Mixture);
}

void ProgrammingDialog::button_OKClick()
{
    // One operation at a time, however OK was pressed.
    if (running_)
        return;
    const auto operation = static_cast<Operation>(progTypeItems_->checkedId());
    // The mixture's conditions are tested before the question, so a refused mixture is not put to
    // the user for confirmation. A refusal or a No goes on to close() with outcome_ untouched;
    // after a Yes the window stays open until Running closes it.
    if ((operation != Mixture || !mixtureRefused()) && confirmed(operation)) {
        program(operation);
        return;
    }
    close();
}

bool ProgrammingDialog::mixtureRefused() const
{
    // writeMixture passes document_.held() to the write, so the document needs the module's
    // settings first.
    if (!document_.settingsRead()) {
        shell::showMessage(QStringLiteral("Leia os ajustes (Ler) antes de programar a mistura."),
                           QStringLiteral("Aviso"));
        return true;
    }
    // The mixture is a share of the maximum correction the module works with: one typed and not
    // written would give the module a mixture for a limit it does not have.
    if (document_.edits().fields[static_cast<std::size_t>(SettingField::limite_corr)]) {
        shell::showMessage(QStringLiteral("A Correção Máx. alterada ainda não está no módulo. "
                                          "Grave os ajustes (Gravar) antes de programar a "
                                          "mistura."),
                           QStringLiteral("Aviso"));
        return true;
    }
    return false;
}

bool ProgrammingDialog::confirmed(Operation operation) const
{
    const QString question = QStringLiteral("Confirma Programação do Zelvo !!!!");
    // The reset cannot be undone: it is named, and Enter answers No.
    if (operation == Reset)
        return shell::showMessage(QStringLiteral("Resetar Programação: apaga a programação "
                                                 "aprendida do módulo (MAP e Sonda/RPM).\n") +
                                      question,
                                  QStringLiteral("Aviso"),
                                  shell::Buttons::YesNoDefaultNo) == QMessageBox::Yes;
    return shell::showMessage(question, QStringLiteral("Aviso"), shell::Buttons::YesNo) ==
           QMessageBox::Yes;
}

void ProgrammingDialog::button_CancelClick()
{
    close();
}

void ProgrammingDialog::done(int result)
{
    // Esc, the title bar's button and close() on the visible dialog all arrive here through
    // reject(), so this one test keeps the dialog up until the operation ends.
    if (!running_)
        QDialog::done(result);
}

ProgrammingDialog::Running::Running(ProgrammingDialog& dialog) : dialog_(&dialog), lock_(dialog, {})
{
    dialog.running_ = true;
}

// Runs on every way out of an operation, an early co_return or a throw included. lock_ is a member
// and so is released only after this body, when close() has already been called.
ProgrammingDialog::Running::~Running()
{
    if (!dialog_)
        return;
    // Has to come before close(): with running_ still set, done() would ignore the call and the
    // dialog would stay open.
    dialog_->running_ = false;
    dialog_->close();
}

void ProgrammingDialog::program(Operation operation)
{
    // The operations are coroutines: a call can return at its first wait, with the rest resumed
    // later.
    switch (operation) {
    case Mixture:
        writeMixture();
        break;
    case Reset:
        resetProgramming();
        break;
    case LearnLambdaRpm:
        learn(ProgramLambdaRpm, Learning::LambdaRpm, QStringLiteral("Programando Sonda / RPM"));
        break;
    case LearnMap:
        learn(ProgramMap, Learning::Map, QStringLiteral("Programando Sensor MAP"));
        break;
    }
}

shell::Flow ProgrammingDialog::resetProgramming()
{
    const Running running(*this);
    // Set before the request goes out: a reset whose acknowledgement is lost may still have erased
    // what the module learnt.
    outcome_.learntMayHaveChanged = true;
    if (const RequestOutcome reset = co_await session_.programMode(ProgramReset); reset.ok)
        reportSuccess();
    else
        reportCommunicationFailure(reset.error, ModuleEffect::CommandUnconfirmed);
}

// message is taken by value so that the coroutine frame holds its own copy; a reference to the
// caller's temporary would dangle after the co_await.
shell::Flow ProgrammingDialog::learn(ProgramProcedure procedure, Learning followed, QString message)
{
    const Running running(*this);
    if (const RequestOutcome started = co_await session_.programMode(procedure); !started.ok) {
        reportCommunicationFailure(started.error, ModuleEffect::CommandUnconfirmed);
        co_return;
    }
    // Reached only once the module has acknowledged the start.
    outcome_.learntMayHaveChanged = true;
    progressWindow_->followProcedure(followed, message);
}

shell::Flow ProgrammingDialog::writeMixture()
{
    using namespace verified_write;
    const Running running(*this);
    // Read once and copied into the lambda, which works out the mixture byte from the module bytes
    // it is given.
    const int share = mixValuesItems_->checkedId();
    // Named first: GCC 12 destroys some temporaries of a co_await's full-expression twice.
    QFuture<VerifiedWriteResult> write = writeMixtureVerified(
        session_, document_.held(),
        [share](const SettingsBytes& moduleNow) { return mixtureByte(moduleNow, share); });
    const VerifiedWriteResult result = co_await write;
    // NotRead leaves outcome_ as it was, since the module is untouched. Where bytes were or may
    // have been written, mixtureBlock takes what the module holds or may hold, and mixtureVerified
    // is set for Written alone.
    if (const auto* notRead = std::get_if<NotRead>(&result)) {
        reportCommunicationFailure(notRead->error, ModuleEffect::Untouched);
    } else if (std::holds_alternative<ModuleChanged>(result)) {
        outcome_.moduleChanged = true;
        reportModuleChanged();
    } else if (const auto* unconfirmed = std::get_if<Unconfirmed>(&result)) {
        outcome_.mixtureBlock = unconfirmed->mayHold;
        reportCommunicationFailure(unconfirmed->error, ModuleEffect::WriteUnconfirmed);
    } else if (const auto* differs = std::get_if<ReadBackDiffers>(&result)) {
        outcome_.mixtureBlock = differs->readBack;
        reportReadBackDifferences({QStringLiteral("Programação da Mistura")});
    } else {
        // Written is the one alternative left. std::get throws std::bad_variant_access if
        // VerifiedWriteResult gains another without a branch above.
        outcome_.mixtureBlock = std::get<Written>(result).readBack;
        outcome_.mixtureVerified = true;
        reportSuccess();
    }
}
