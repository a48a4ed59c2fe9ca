// Ler and Gravar: the settings block moved whole between the device and the window.

#include "FrameLink.h"
#include "MainWindow.h"
#include "SettingFields.h"
#include "StatusLight.h"
#include "WindowForms.h"

#include "LiveDataMap.h"
#include "NumberText.h"
#include "SettingsBlock.h"
#include "SettingsStore.h"

#include "ConversionError.h"
#include "MessageBox.h"

#include <QScopeGuard>
#include <QTimer>

#include <span>

namespace {

const QString CommunicationFailure = QStringLiteral("Falha na Comunicação");
const QString FailureCaption = QStringLiteral("Falha");

} // namespace

bool MainWindow::readSettings(SettingsBytes& block)
{
    return link_.exchangeFrame(ReadSettings, exchange::SettingsAddress, exchange::SettingsCount,
                               block);
}

void MainWindow::lerClick()
{
    if (readSettings(settingsBlock_)) {
        ui_->rpm_cal->setText(QStringLiteral("1"));
        showSettingFields();

        // The switches' handlers run on every change of state and once more here, so the
        // enabled states follow the boxes even when a state did not change.
        featureFlags_ = settingsBlock_[settings::FeatureByte];
        const std::uint8_t features = settingsBlock_[settings::FeatureByte];
        ui_->sonda_en->setChecked(features & feature::SlowLambda);
        sonda_enClick();
        showLearnt(features);
        ui_->banda_larga->setChecked(features & feature::WideBand);
        ui_->acel_rapida_en->setChecked(features & feature::FastAcceleration);
        acel_rapida_enClick();
        ui_->heat_en->setChecked(features & feature::ColdEngine);
        heat_enClick();

        const QString idleSpeed = readIdleSpeed(settingsBlock_, parseInteger(ui_->rpm_cal->text()));
        ui_->rpm_adj->setText(idleSpeed);
        idleSpeedOrigin_ = FieldOrigin(idleSpeed, idleSpeedBytes(settingsBlock_));
        settingsReadOnThisConnection_ = true;
        ui_->gravar->setEnabled(true);
        ui_->prog->setEnabled(true);
    } else {
        shell::showMessage(CommunicationFailure, FailureCaption);
        ui_->gravar->setEnabled(false);
    }

    if (!link_.exchangeFrame(ReadRam, exchange::LiveWindowSensors, exchange::LiveWindowCount,
                             liveBuffer_))
        return;
    showSensors(readSensors(LiveWindow::At72, liveBuffer_));
    liveTimer_->start();
    ui_->sync->setColor(StatusLight::Color::Lime);
}

void MainWindow::showSettingFields()
{
    const QChar point = userDecimalPoint();
    for (const SettingField field : AllSettingFields) {
        const QString text = readSetting(field, settingsBlock_, point);
        settingEdit(*ui_, field)->setText(text);
        originOf(field) = FieldOrigin(text, settingBytes(field, settingsBlock_));
    }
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
    if (shell::showMessage(QStringLiteral("Confirme Gravação dos Dados!!!!"),
                           QStringLiteral("Aviso"), shell::Buttons::YesNo) != QMessageBox::Yes)
        return;

    // Encoded into a copy: a field that cannot be encoded leaves the block as it was. Fields
    // still showing what Ler put there keep the bytes it came from.
    SettingsBytes block = settingsBlock_;
    const QChar point = userDecimalPoint();
    const auto store = [&](SettingField field) {
        const QString text = settingEdit(*ui_, field)->text();
        if (!storeSetting(field, text, originOf(field), point, block))
            throw shell::ConversionError(QStringLiteral("'%1' não é um valor válido").arg(text));
    };
    store(AllSettingFields.front()); // the idle speed comes second
    if (!storeIdleSpeed(ui_->rpm_adj->text(), parseInteger(ui_->rpm_cal->text()), idleSpeedOrigin_,
                        point, block)) {
        shell::showMessage(QStringLiteral("RPM Lenta inválida! Ajuste-a com RPM + ou RPM -."),
                           QStringLiteral("Aviso!"));
        return;
    }
    for (const SettingField field : std::span(AllSettingFields).subspan(1))
        store(field);

    // Bits 0 to 3 are the device's: a learning or a reset since Ler may have changed them.
    SettingsBytes deviceNow{};
    if (!readSettings(deviceNow)) {
        shell::showMessage(CommunicationFailure, FailureCaption);
        return;
    }
    block[settings::FeatureByte] =
        featureByteToWrite(featureFlags_, deviceNow[settings::FeatureByte]);
    settingsBlock_ = block;

    if (link_.exchangeFrame(WriteSettings, exchange::SettingsAddress, exchange::SettingsCount,
                            settingsBlock_)) {
        shell::showMessage(QStringLiteral("Programação OK"), QStringLiteral("Gravação"));
        lerClick();
    } else {
        shell::showMessage(CommunicationFailure, FailureCaption);
    }
}
