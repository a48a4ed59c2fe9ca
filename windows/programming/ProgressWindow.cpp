#include "ProgressWindow.h"

#include "FrameLink.h"
#include "LiveValueFeed.h"
#include "ProgramModeRequest.h"
#include "WindowForms.h"

#include "FormSetup.h"
#include "GuardedConnect.h"
#include "MessageBox.h"
#include "Timer.h"

namespace {

// How long the device may stay silent before the window says so.
constexpr qint64 SilenceShownAfterMs = 3000;

} // namespace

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
    sinceAnswer_.start(); // the device has just acknowledged the start
    pollTimer_->start();
    exec();
}

void ProgressWindow::pollProcedure()
{
    // Both reads share one buffer; the data bytes of a read request mean nothing to the device.
    // A live read left unanswered ends the tick: a silent device then holds the window up for
    // one exchange at a time, not two.
    LiveWindowBytes buffer{};
    if (!poll(ReadRam, exchange::LiveWindowSensors, exchange::LiveWindowCount, buffer)) {
        feed_.reportLoss();
        return;
    }
    showSensors(buffer);
    feed_.reportRead(LiveWindow::At72, buffer);
    if (!poll(ReadRam, exchange::ProgramStatusAddress, exchange::ProgramStatusCount, buffer))
        return; // the next tick tries again
    const std::uint8_t status = buffer[0];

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

bool ProgressWindow::poll(std::uint8_t command, std::uint16_t address, std::uint8_t count,
                          std::span<std::uint8_t> data)
{
    if (link_.exchangeFrame(command, address, count, data)) {
        sinceAnswer_.start();
        ui_->sem_comunicacao->hide();
        return true;
    }
    if (sinceAnswer_.hasExpired(SilenceShownAfterMs))
        ui_->sem_comunicacao->show();
    return false;
}

void ProgressWindow::button_CancelClick()
{
    // Aborting resets everything the device has learnt, so it is asked first, with no tick
    // running under the question.
    pollTimer_->stop();
    if (shell::showMessage(QStringLiteral("Cancelar apaga a programação aprendida do módulo (MAP "
                                          "e Sonda/RPM). Cancelar mesmo assim?"),
                           QStringLiteral("Aviso"),
                           shell::Buttons::YesNoDefaultNo) != QMessageBox::Yes) {
        pollTimer_->start();
        return;
    }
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
    ui_->sem_comunicacao->hide();
}
