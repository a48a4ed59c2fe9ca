// Ler and Gravar: the settings block moved whole between the device and the window.

#include "FrameLink.h"
#include "LiveValueFeed.h"
#include "MainWindow.h"
#include "SettingFields.h"
#include "StatusLight.h"
#include "WindowForms.h"

#include "LiveDataMap.h"
#include "NumberText.h"
#include "SettingsBlock.h"

#include "ConversionError.h"
#include "MessageBox.h"

#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <span>

namespace {

const QString CommunicationFailure = QStringLiteral("Falha na Comunicação");
const QString FailureCaption = QStringLiteral("Falha");

StatusLight::Color lightFor(bool on)
{
    return on ? StatusLight::Color::Lime : StatusLight::Color::Red;
}

} // namespace

void MainWindow::lerClick()
{
    if (link_.exchangeFrame(ReadSettings, exchange::SettingsAddress, exchange::SettingsCount,
                            settingsBlock_)) {
        ui_->rpm_cal->setText(QStringLiteral("1"));
        const QChar point = userDecimalPoint();
        for (const SettingField field : AllSettingFields)
            settingEdit(*ui_, field)->setText(readSetting(field, settingsBlock_, point));

        // The switches' handlers run on every change of state and once more here, so the
        // enabled states follow the boxes even when a state did not change.
        featureFlags_ = settingsBlock_[settings::FeatureByte];
        const std::uint8_t features = settingsBlock_[settings::FeatureByte];
        ui_->sonda_en->setChecked(features & feature::SlowLambda);
        sonda_enClick();
        ui_->map_prg->setColor(lightFor(features & feature::MapProgrammed));
        ui_->rpm_prg->setColor(lightFor(features & feature::LambdaIdleProgrammed));
        ui_->banda_larga->setChecked(features & feature::WideBand);
        ui_->acel_rapida_en->setChecked(features & feature::FastAcceleration);
        acel_rapida_enClick();
        ui_->heat_en->setChecked(features & feature::ColdEngine);
        heat_enClick();

        ui_->rpm_adj->setText(readIdleSpeed(settingsBlock_, parseInteger(ui_->rpm_cal->text())));
        ui_->gravar->setEnabled(true);
        ui_->prog->setEnabled(true);
    } else {
        shell::showMessage(CommunicationFailure, FailureCaption);
        ui_->gravar->setEnabled(false);
    }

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

void MainWindow::gravarClick()
{
    liveTimer_->stop();
    // The live readout resumes however Gravar ends: No, a rejected field, an exception.
    const auto restartReadout = qScopeGuard([this] { liveTimer_->start(); });

    if (shell::showMessage(QStringLiteral("Confirme Gravação dos Dados!!!!"),
                           QStringLiteral("Aviso"), shell::Buttons::YesNo) != QMessageBox::Yes)
        return;

    // Alt+G presses Gravar with the focus still in a field whose exit check has not run.
    if (uncheckedField_ != nullptr) {
        const auto field = std::find_if(
            std::begin(AllSettingFields), std::end(AllSettingFields),
            [this](SettingField f) { return settingEdit(*ui_, f) == uncheckedField_; });
        if (!checkEntry(*field))
            return;
    }

    // Encoded into a copy: a field that cannot be encoded leaves the block as it was.
    SettingsBytes block = settingsBlock_;
    const QChar point = userDecimalPoint();
    const auto encode = [&](SettingField field) {
        const QString text = settingEdit(*ui_, field)->text();
        const std::optional<double> value = parseSettingText(field, text, point);
        if (!value || !writeSetting(field, *value, block))
            throw shell::ConversionError(QStringLiteral("'%1' não é um valor válido").arg(text));
    };
    encode(AllSettingFields.front()); // the idle speed comes second
    const std::optional<std::int32_t> factor = parseInteger(ui_->rpm_cal->text());
    const std::optional<double> idle = parseReal(ui_->rpm_adj->text(), point);
    if (!factor || !idle || !writeIdleSpeed(*idle, *factor, block)) {
        shell::showMessage(QStringLiteral("RPM Lenta inválida! Ajuste-a com RPM + ou RPM -."),
                           QStringLiteral("Aviso!"));
        return;
    }
    for (const SettingField field : std::span(AllSettingFields).subspan(1))
        encode(field);
    block[settings::FeatureByte] = featureFlags_;
    settingsBlock_ = block;

    if (link_.exchangeFrame(WriteSettings, exchange::SettingsAddress, exchange::SettingsCount,
                            settingsBlock_)) {
        shell::showMessage(QStringLiteral("Programação OK"), QStringLiteral("Gravação"));
        lerClick();
    } else {
        shell::showMessage(CommunicationFailure, FailureCaption);
    }
}
