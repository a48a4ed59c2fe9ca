/*
 * Follows a learning procedure in a modal dialog whose own event loop delivers the timer ticks.
 * Each tick refreshes the sensor texts and then reads the status, which decides whether the
 * procedure has ended or the prompts should blink. Completion and Cancel both go through
 * endProcedure and accept, which lets followProcedure return.
 */
#include "ZelvoProgram.h"

#include "Porta_serial.h"
#include "ProgramMode.h"
#include "WindowForms.h"

#include "FormSetup.h"
#include "GuardedConnect.h"
#include "MessageBox.h"
#include "Timer.h"

TProgramZelvoForm* ProgramZelvoForm = nullptr;

TProgramZelvoForm::TProgramZelvoForm(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TProgramZelvoForm>())
{
    ui_->setupUi(this);
    finishSetup(this);
    Timer1 = shell::makeTimer(this, &TProgramZelvoForm::Timer1Timer);
    shell::connectHandler(ui_->button_Cancel, &QPushButton::clicked, this,
                          &TProgramZelvoForm::button_CancelClick);
}

TProgramZelvoForm::~TProgramZelvoForm() = default;

void TProgramZelvoForm::followProcedure(Learning procedure, const QString& message)
{
    ui_->mensagem->setText(message);
    Tag = procedure;
    // Must precede exec, which blocks until the dialog is accepted.
    Timer1->start();
    exec();
}

void TProgramZelvoForm::Timer1Timer()
{
    // Both reads share one buffer; the data bytes of a read request mean nothing to the device.
    LiveWindowBytes poll{};
    // A failed sensor read just leaves the earlier texts in place; the status is still asked for.
    if (Form2->ExchangeFrame(ReadRam, exchange::LiveWindowSensors, exchange::LiveWindowCount, poll))
        showSensors(poll);
    if (!Form2->ExchangeFrame(ReadRam, exchange::ProgramStatusAddress, exchange::ProgramStatusCount,
                              poll))
        return; // the next tick tries again
    const std::uint8_t status = poll[0];

    if (!learningRunning(Tag, status)) {
        // Polling stops before the message appears, so no tick can announce the completion again
        // while it is open.
        endProcedure();
        shell::showMessage(QStringLiteral("Programação Completada!"), QStringLiteral("Completada"));
        accept();
    } else if (Tag == Learning::Map && (status & programStatus::DriverActionsRequested)) {
        // Inverted together from hidden, the two prompts blink in step.
        ui_->mensagem2->setVisible(ui_->mensagem2->isHidden());
        ui_->mensagem3->setVisible(ui_->mensagem3->isHidden());
    }
}

void TProgramZelvoForm::button_CancelClick()
{
    const bool aborted = sendProgramMode(ProgramReset);
    endProcedure();
    if (aborted)
        shell::showMessage(QStringLiteral("Programação Abortada!"), QStringLiteral("Cancelado"));
    // Has to be accept, since reject is overridden to do nothing and would leave the dialog open.
    accept();
}

// QDialog routes both Escape and the close event through reject, so one empty body covers them.
void TProgramZelvoForm::reject() {}

void TProgramZelvoForm::showSensors(const LiveWindowBytes& window72)
{
    // At72 must match the address polled in Timer1Timer, LiveWindowSensors.
    const SensorTexts sensors = readSensors(LiveWindow::At72, window72);
    ui_->atual_temp->setText(sensors.temperature);
    ui_->atual_map->setText(sensors.map);
    ui_->atual_lambda->setText(sensors.lambda);
}

void TProgramZelvoForm::endProcedure()
{
    Timer1->stop();
    ui_->mensagem2->hide();
    ui_->mensagem3->hide();
}
