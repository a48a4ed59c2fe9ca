#include "ProgressWindow.h"

#include "DeviceSession.h"
#include "ModuleMessages.h"
#include "WindowForms.h"

#include "FormSetup.h"
#include "GuardedConnect.h"
#include "MessageBox.h"
#include "NumberText.h"
#include "Timer.h"

#include <QPointer>
#include <QScopeGuard>

namespace {

// How long the device may stay silent before the window says so.
constexpr qint64 SilenceShownAfterMs = 3000;

} // namespace

ProgressWindow::ProgressWindow(DeviceSession& session, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ProgressWindow>()), session_(session)
{
    ui_->setupUi(this);
    finishSetup(this);
    pollTimer_ = shell::makeTimer(this, &ProgressWindow::pollProcedure);
    pollTimer_->setObjectName(QStringLiteral("pollTimer"));
    shell::connectHandler(ui_->button_Cancel, &QPushButton::clicked, this,
                          &ProgressWindow::button_CancelClick);
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::followProcedure(Learning procedure, const QString& message)
{
    ui_->mensagem->setText(message);
    procedure_ = procedure;
    sinceAnswer_.start(); // the device has just acknowledged the start
    pollTimer_->start();
    exec();
}

shell::Flow ProgressWindow::pollProcedure()
{
    // A tick while the last one's reads are under way is skipped, as a timer blocked by them
    // would skip it.
    if (polling_)
        co_return;
    polling_ = true;
    const auto done = qScopeGuard([window = QPointer(this)] {
        if (window)
            window->polling_ = false;
    });
    // A live read left unanswered ends the tick: a silent device then holds the poll up for
    // one exchange at a time, not two. After each wait, a procedure ended or cancelled
    // meanwhile (the timer stopped) is left alone.
    const LiveWindowRead live = co_await session_.readLiveWindow(LiveWindow::At72, LiveBuffer::Own);
    if (!pollTimer_->isActive())
        co_return;
    if (!answered(live))
        co_return;
    showSensors(live.bytes);
    const ProgramStatusRead status = co_await session_.readProgramStatus(live.bytes);
    if (!pollTimer_->isActive() || !answered(status))
        co_return; // the next tick tries again

    if (!learningRunning(procedure_, status.bytes[0])) {
        endProcedure();
        shell::showMessage(QStringLiteral("Programação Completada!"), QStringLiteral("Completada"));
        accept();
    } else if (procedure_ == Learning::Map &&
               (status.bytes[0] & programStatus::DriverActionsRequested)) {
        // Inverted together from hidden, the two prompts blink in step.
        ui_->mensagem2->setVisible(ui_->mensagem2->isHidden());
        ui_->mensagem3->setVisible(ui_->mensagem3->isHidden());
    }
}

bool ProgressWindow::answered(const RequestOutcome& outcome)
{
    if (outcome.ok) {
        sinceAnswer_.start();
        ui_->sem_comunicacao->hide();
        return true;
    }
    if (sinceAnswer_.hasExpired(SilenceShownAfterMs))
        ui_->sem_comunicacao->show();
    return false;
}

shell::Flow ProgressWindow::button_CancelClick()
{
    // Aborting resets everything the device has learnt, so it is asked first, with no poll
    // under the question: the one under way ends at its next attempt.
    pollTimer_->stop();
    session_.cancelPending();
    if (shell::showMessage(QStringLiteral("Cancelar apaga a programação aprendida do módulo (MAP "
                                          "e Sonda/RPM). Cancelar mesmo assim?"),
                           QStringLiteral("Aviso"),
                           shell::Buttons::YesNoDefaultNo) != QMessageBox::Yes) {
        pollTimer_->start();
        co_return;
    }
    const RequestOutcome aborted = co_await session_.programMode(ProgramReset);
    endProcedure();
    // The reset erases what the module learnt: whether it went through is always told.
    if (aborted.ok)
        shell::showMessage(QStringLiteral("Programação Abortada!"), QStringLiteral("Cancelado"));
    else
        reportCommunicationFailure(aborted.error, ModuleEffect::CommandUnconfirmed);
    accept();
}

void ProgressWindow::reject() {}

void ProgressWindow::showSensors(const LiveWindowBytes& window72)
{
    const SensorTexts sensors = readSensors(LiveWindow::At72, window72);
    ui_->atual_temp->setText(sensors.temperature);
    ui_->atual_map->setText(shownDecimal(sensors.map));
    ui_->atual_lambda->setText(sensors.lambda);
}

void ProgressWindow::endProcedure()
{
    pollTimer_->stop();
    ui_->mensagem2->hide();
    ui_->mensagem3->hide();
    ui_->sem_comunicacao->hide();
}
