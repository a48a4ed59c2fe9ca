#include "ProgressWindow.h"

#include "FrameLink.h"
#include "LiveValueFeed.h"
#include "ProgramModeRequest.h"
#include "WindowForms.h"

#include "FormSetup.h"
#include "GuardedConnect.h"
#include "MessageBox.h"
#include "Timer.h"

ProgressWindow::ProgressWindow(FrameLink& link, LiveValueFeed& feed, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::ProgressWindow>()), link_(link), feed_(feed)
{
    ui_->setupUi(this);
    finishSetup(this);
    pollTimer_ = shell::makeTimer(this, &ProgressWindow::pollProcedure);
    shell::connectHandler(ui_->button_Cancel, &QPushButton::clicked, this,
                          &ProgressWindow::button_CancelClick);
}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::followProcedure(Learning procedure, const QString& message)
{
    ui_->mensagem->setText(message);
    procedure_ = procedure;
    pollTimer_->start();
    exec();
}

void ProgressWindow::pollProcedure()
{
    // Both reads share one buffer; the data bytes of a read request mean nothing to the device.
    LiveWindowBytes poll{};
    if (link_.exchangeFrame(ReadRam, exchange::LiveWindowSensors, exchange::LiveWindowCount,
                            poll)) {
        showSensors(poll);
        feed_.reportRead(LiveWindow::At72, poll);
    } else {
        feed_.reportLoss();
    }
    if (!link_.exchangeFrame(ReadRam, exchange::ProgramStatusAddress, exchange::ProgramStatusCount,
                             poll))
        return; // the next tick tries again
    const std::uint8_t status = poll[0];

    if (!learningRunning(procedure_, status)) {
        endProcedure();
        shell::showMessage(QStringLiteral("Programação Completada!"), QStringLiteral("Completada"));
        accept();
    } else if (procedure_ == Learning::Map && (status & programStatus::DriverActionsRequested)) {
        // Inverted together from hidden, the two prompts blink in step.
        ui_->mensagem2->setVisible(ui_->mensagem2->isHidden());
        ui_->mensagem3->setVisible(ui_->mensagem3->isHidden());
    }
}

void ProgressWindow::button_CancelClick()
{
    const bool aborted = sendProgramMode(link_, ProgramReset);
    endProcedure();
    if (aborted)
        shell::showMessage(QStringLiteral("Programação Abortada!"), QStringLiteral("Cancelado"));
    accept();
}

void ProgressWindow::reject() {}

void ProgressWindow::showSensors(const LiveWindowBytes& window72)
{
    const SensorTexts sensors = readSensors(LiveWindow::At72, window72);
    ui_->atual_temp->setText(sensors.temperature);
    ui_->atual_map->setText(sensors.map);
    ui_->atual_lambda->setText(sensors.lambda);
}

void ProgressWindow::endProcedure()
{
    pollTimer_->stop();
    ui_->mensagem2->hide();
    ui_->mensagem3->hide();
}
