/*
 * Shows a modal window for one learning procedure, driven by a LearningJob that lives in job_.
 * followProcedure() starts the coroutine follow() and then blocks in exec(); the job's progress
 * signal updates the labels until its result resumes the coroutine, which tells the outcome and
 * closes the window. The Cancel button acts on the same job, so job_ being null is how its handler
 * knows that nothing is left to cancel.
 */
#include "ProgressWindow.h"

#include "DeviceSession.h"
#include "ModuleMessages.h"
#include "WindowForms.h"

#include "FormSetup.h"
#include "GuardedConnect.h"
#include "MessageBox.h"
#include "NumberText.h"

ProgressWindow::ProgressWindow(DeviceSession& session, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ProgressWindow>()), session_(session)
{
    ui_->setupUi(this);
    finishSetup(this);
    shell::connectHandler(ui_->button_Cancel, &QPushButton::clicked, this,
                          &ProgressWindow::button_CancelClick);
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::followProcedure(Learning procedure, const QString& message)
{
    ui_->mensagem->setText(message);
    // follow() comes back at its co_await, and exec() then runs the event loop in which the job
    // goes on. The accept() at the end of follow() is what makes exec() return.
    follow(procedure);
    exec();
}

shell::Flow ProgressWindow::follow(Learning procedure)
{
    job_ = std::make_unique<LearningJob>(session_, procedure);
    connect(job_.get(), &LearningJob::progressed, this, &ProgressWindow::showProgress);
    const LearningResult result = co_await job_->result();
    // The result is a local copy, so the job can go first. With job_ null, a Cancel click has no
    // effect from here on.
    job_.reset();
    endProcedure();
    showResult(result);
    accept();
}

void ProgressWindow::button_CancelClick()
{
    // Aborting resets everything the module has learnt, so it is asked first, with no poll
    // under the question.
    if (!job_ || !job_->hold())
        return;
    const bool yes = shell::showMessage(QStringLiteral("Cancelar apaga a programação aprendida do "
                                                       "módulo (MAP e Sonda/RPM). Cancelar mesmo "
                                                       "assim?"),
                                        QStringLiteral("Aviso"),
                                        shell::Buttons::YesNoDefaultNo) == QMessageBox::Yes;
    if (!job_)
        return; // the session went under the question
    // A held job needs one of these two calls, or it would stay paused under an open window.
    if (yes)
        job_->reset();
    else
        job_->resume();
}

// QDialog sends both Escape and its close event through reject(), so the empty body stops both.
void ProgressWindow::reject() {}

void ProgressWindow::showProgress(const LearningProgress& progress)
{
    if (const auto* sensors = std::get_if<learning::SensorsRead>(&progress)) {
        showSensors(sensors->window72);
    } else if (std::holds_alternative<learning::DriverActionsRequested>(progress)) {
        // Inverted together from hidden, the two prompts blink in step.
        ui_->mensagem2->setVisible(ui_->mensagem2->isHidden());
        // From hidden, the first request shows both prompts, the second hides them, the third
        // shows them again.
        ui_->mensagem3->setVisible(ui_->mensagem3->isHidden());
    } else {
        // Every report other than the two above lands here: ModuleSilent shows the label, another
        // one hides it. A sensor reading leaves it as it is.
        ui_->sem_comunicacao->setVisible(std::holds_alternative<learning::ModuleSilent>(progress));
    }
}

void ProgressWindow::showSensors(const LiveWindowBytes& window72)
{
    const SensorTexts sensors = readSensors(LiveWindow::At72, window72);
    ui_->atual_temp->setText(sensors.temperature);
    ui_->atual_map->setText(shownDecimal(sensors.map));
    ui_->atual_lambda->setText(sensors.lambda);
}

void ProgressWindow::showResult(const LearningResult& result)
{
    // A result that is neither Completed nor Cancelled gets no message here.
    if (std::holds_alternative<learning::Completed>(result)) {
        shell::showMessage(QStringLiteral("Programação Completada!"), QStringLiteral("Completada"));
    } else if (const auto* cancelled = std::get_if<learning::Cancelled>(&result)) {
        // The reset erases what the module learnt: whether it went through is always told.
        if (cancelled->resetAcknowledged)
            shell::showMessage(QStringLiteral("Programação Abortada!"),
                               QStringLiteral("Cancelado"));
        else
            reportCommunicationFailure(cancelled->error, ModuleEffect::CommandUnconfirmed);
    }
}

void ProgressWindow::endProcedure()
{
    ui_->mensagem2->hide();
    ui_->mensagem3->hide();
    ui_->sem_comunicacao->hide();
}
