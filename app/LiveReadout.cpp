// The periodic live readout, and Programar, which holds it still while the device calibrates.

#include "Porta_serial.h"
#include "Principal.h"
#include "Program.h"
#include "StatusLight.h"
#include "WindowForms.h"

#include "LiveDataMap.h"
#include "NumberText.h"

#include "MessageBox.h"

#include <QTimer>

void TMainForm::Timer_ReadTimer()
{
    if (!Form2->ExchangeFrame(ReadRam, exchange::LiveWindowPeriodic, exchange::LiveWindowCount,
                              LiveBuffer)) {
        // Stopped before the message, or it would tick again inside the message's loop. Only
        // the user restarts the readout.
        Timer_Read->stop();
        ui_->sync->setColor(StatusLight::Color::Red);
        ui_->gravar->setEnabled(false);
        ui_->prog->setEnabled(false);
        shell::showMessage(QStringLiteral("Falha na Comunicação"), QStringLiteral("Falha"));
        return;
    }
    showSensors(readSensors(LiveWindow::At67, LiveBuffer));
    ui_->atual_rpm->setText(readEngineSpeed(LiveBuffer, parseInteger(ui_->rpm_cal->text())));
    ui_->atual_inj->setText(readInjectionTime(LiveBuffer));
}

void TMainForm::showSensors(const SensorTexts& sensors)
{
    ui_->atual_temp->setText(sensors.temperature);
    ui_->atual_map->setText(sensors.map);
    ui_->atual_lambda->setText(sensors.lambda);
    ui_->atual_corr->setText(sensors.correction);
}

void TMainForm::progClick()
{
    // The dialog and the progress window are the only device traffic while they are open.
    Timer_Read->stop();
    ProgramForm->exec();
    Timer_Read->start();
}
