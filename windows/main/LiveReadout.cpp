// The periodic live readout, which the device session runs: each read shown.

#include "DeviceSession.h"
#include "MainWindow.h"
#include "ModuleMessages.h"
#include "WindowForms.h"

#include "LiveDataMap.h"
#include "NumberText.h"

void MainWindow::takeLiveRead(const LiveWindowBytes& window67)
{
    showSensors(readSensors(LiveWindow::At67, window67));
    ui_->atual_rpm->setText(readEngineSpeed(window67, document_.engineSpeedFactor()));
    ui_->atual_inj->setText(shownDecimal(readInjectionTime(window67)));
}

void MainWindow::takeLiveReadFailure(LinkError error)
{
    // The session has stopped the readout; only the user starts it again.
    document_.liveReadoutFailed();
    reportCommunicationFailure(error, ModuleEffect::LiveReadout);
}

void MainWindow::showSensors(const SensorTexts& sensors)
{
    ui_->atual_temp->setText(sensors.temperature);
    ui_->atual_map->setText(shownDecimal(sensors.map));
    ui_->atual_lambda->setText(sensors.lambda);
    ui_->atual_corr->setText(sensors.correction);
}
