// Ler and Gravar: the settings block moved whole between the device and the window.

#include "FrameLink.h"
#include "LiveValueFeed.h"
#include "MainWindow.h"
#include "ModuleMessages.h"
#include "PortWindow.h"
#include "SettingFields.h"
#include "StatusLight.h"
#include "WindowForms.h"

#include "LiveDataMap.h"
#include "NumberText.h"
#include "SettingsBlock.h"

#include "MessageBox.h"

#include <QScopeGuard>
#include <QTimer>

bool MainWindow::readSettings(SettingsBytes& block)
{
    return link_.exchangeFrame(ReadSettings, exchange::SettingsAddress, exchange::SettingsCount,
                               block);
}

void MainWindow::lerClick()
{
    readSettingsIntoWindow();
    readLiveOnce();
}

bool MainWindow::readSettingsIntoWindow()
{
    if (!readSettings(settingsBlock_)) {
        reportCommunicationFailure(link_.lastError(), ModuleEffect::Untouched);
        ui_->gravar->setEnabled(false);
        setLinkState(LinkState::LinkLost);
        return false;
    }
    takeSettings(settingsBlock_);
    return true;
}

void MainWindow::takeSettings(const SettingsBytes& block)
{
    settingsBlock_ = block;
    showSettings(block);
    showLearnt(block[settings::FeatureByte]);
    settingsReadOnThisConnection_ = true;
    settingsFirmware_ = portWindow_->firmware();
    held_.confirm(block);
    refreshEditedMarks();
    ui_->gravar->setEnabled(true);
    ui_->prog->setEnabled(true);
    setLinkState(LinkState::SettingsRead);
    backUpSettings();
}
void MainWindow::readLiveOnce()
{
    if (!link_.exchangeFrame(ReadRam, exchange::LiveWindowSensors, exchange::LiveWindowCount,
                             liveBuffer_)) {
        feed_.reportLoss();
        return;
    }
    showSensors(readSensors(LiveWindow::At72, liveBuffer_));
    feed_.reportRead(LiveWindow::At72, liveBuffer_);
    liveTimer_->start();
    ui_->sync->setColor(StatusLight::Color::Lime);
}

void MainWindow::showSettings(const SettingsBytes& block)
{
    ui_->rpm_cal->setText(QStringLiteral("1"));
    const QChar point = userDecimalPoint();
    for (const SettingField field : AllSettingFields) {
        const QString text = readSetting(field, block, point);
        settingEdit(*ui_, field)->setText(text);
        originOf(field) = FieldOrigin(text, settingBytes(field, block));
    }

    // The switches' handlers run on every change of state and once more here, so the enabled
    // states follow the boxes even when a state did not change.
    const std::uint8_t features = block[settings::FeatureByte];
    featureFlags_ = features;
    ui_->sonda_en->setChecked(features & feature::SlowLambda);
    sonda_enClick();
    ui_->banda_larga->setChecked(features & feature::WideBand);
    ui_->acel_rapida_en->setChecked(features & feature::FastAcceleration);
    acel_rapida_enClick();
    ui_->heat_en->setChecked(features & feature::ColdEngine);
    heat_enClick();

    const QString idleSpeed = readIdleSpeed(block, parseInteger(ui_->rpm_cal->text()));
    ui_->rpm_adj->setText(idleSpeed);
    idleSpeedOrigin_ = FieldOrigin(idleSpeed, idleSpeedBytes(block));
}

void MainWindow::gravarClick()
{
    liveTimer_->stop();
    // The live readout resumes however Gravar ends: No, a rejected field, an exception.
    const auto restartReadout = qScopeGuard([this] { liveTimer_->start(); });

    // Alt+G presses Gravar with the focus still in a field: a text its check refuses is
    // answered before the question, not silently after it.
    if (!checkFieldUnderEdit())
        return;
    // Encoded before the question, which lists what the write changes.
    const std::optional<SettingsBytes> encoded = encodeWindowOrSayWhy();
    if (!encoded)
        return;
    if (shell::showMessage(writeConfirmation(*encoded), QStringLiteral("Aviso"),
                           shell::Buttons::YesNo) != QMessageBox::Yes)
        return;
    writeSettings(*encoded);
}
