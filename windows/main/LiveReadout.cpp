// The periodic live readout.

#include "FrameLink.h"
#include "LiveValueFeed.h"
#include "MainWindow.h"
#include "ModuleMessages.h"
#include "StatusLight.h"
#include "WindowForms.h"

#include "LiveDataMap.h"
#include "NumberText.h"

#include <QTimer>

void MainWindow::pollLiveValues()
{
    if (!link_.exchangeFrame(ReadRam, exchange::LiveWindowPeriodic, exchange::LiveWindowCount,
                             liveBuffer_)) {
        // Stopped before the message, or it would tick again inside the message's loop. Only
        // the user restarts the readout.
        liveTimer_->stop();
        ui_->sync->setColor(StatusLight::Color::Red);
        ui_->gravar->setEnabled(false);
        ui_->prog->setEnabled(false);
        feed_.reportLoss();
        setLinkState(LinkState::LinkLost);
        reportCommunicationFailure(link_.lastError(), ModuleEffect::Untouched);
        return;
    }
    showSensors(readSensors(LiveWindow::At67, liveBuffer_));
    const std::optional<std::int32_t> factor = parseInteger(ui_->rpm_cal->text());
    ui_->atual_rpm->setText(readEngineSpeed(liveBuffer_, factor));
    ui_->atual_inj->setText(readInjectionTime(liveBuffer_));
    feed_.reportRead(LiveWindow::At67, liveBuffer_, factor);
}

void MainWindow::showSensors(const SensorTexts& sensors)
{
    ui_->atual_temp->setText(sensors.temperature);
    ui_->atual_map->setText(sensors.map);
    ui_->atual_lambda->setText(sensors.lambda);
    ui_->atual_corr->setText(sensors.correction);
}
