// Ler and Gravar: the settings block moved whole between the device and the window.

#include "DeviceSession.h"
#include "MainWindow.h"
#include "ModuleMessages.h"
#include "SettingFields.h"
#include "StatusLight.h"
#include "WindowForms.h"

#include "LiveDataMap.h"
#include "NumberText.h"
#include "SettingsBlock.h"

#include "MessageBox.h"

#include <QScopeGuard>

shell::Flow MainWindow::lerClick()
{
    if (model_.hasUnwrittenChanges() &&
        shell::showMessage(QStringLiteral("Há alterações não gravadas. O Ler vai substituí-las "
                                          "pelos valores do módulo. Continuar?"),
                           QStringLiteral("Aviso"),
                           shell::Buttons::YesNoDefaultNo) != QMessageBox::Yes)
        co_return;
    const auto busy = busyWith(QStringLiteral("Lendo ajustes…"));
    takeSettingsRead(co_await session_.readSettings(model_.block()));
    takeLiveOnce(co_await session_.readLiveWindow(LiveWindow::At72, LiveBuffer::Readout));
}

void MainWindow::takeSettingsRead(const SettingsRead& read)
{
    if (!read.ok) {
        reportCommunicationFailure(read.error, ModuleEffect::Untouched);
        ui_->gravar->setEnabled(false);
        setLinkState(LinkState::LinkLost);
        return;
    }
    takeSettings(read.bytes);
}

void MainWindow::takeSettings(const SettingsBytes& block)
{
    model_.takeRead(block);
    showSettings(block);
    showLearnt(block[settings::FeatureByte]);
    refreshFieldMarks();
    ui_->gravar->setEnabled(true);
    ui_->prog->setEnabled(true);
    setLinkState(LinkState::SettingsRead);
    backUpSettings();
}

void MainWindow::takeLiveOnce(const LiveWindowRead& read)
{
    if (!read.ok)
        return;
    showSensors(readSensors(LiveWindow::At72, read.bytes));
    session_.startLiveReadout();
    ui_->sync->setColor(StatusLight::Color::Lime);
    // The module answers after the settings exchange failed: the link works, the settings
    // still want a Ler.
    if (linkState_ == LinkState::LinkLost)
        setLinkState(LinkState::Connected);
}

void MainWindow::showSettings(const SettingsBytes& block)
{
    ui_->rpm_cal->setText(QStringLiteral("1"));
    const QChar point = userDecimalPoint();
    for (const SettingField field : AllSettingFields) {
        const QString text = readSetting(field, block, point);
        showFieldText(settingEdit(*ui_, field), text);
        model_.setOrigin(field, FieldOrigin(text, settingBytes(field, block)));
    }

    // The switches' handlers run on every change of state and once more here, so the enabled
    // states follow the boxes even when a state did not change.
    const std::uint8_t features = block[settings::FeatureByte];
    model_.setFeatureFlags(features);
    ui_->sonda_en->setChecked(features & feature::SlowLambda);
    sonda_enClick();
    ui_->banda_larga->setChecked(features & feature::WideBand);
    ui_->acel_rapida_en->setChecked(features & feature::FastAcceleration);
    acel_rapida_enClick();
    ui_->heat_en->setChecked(features & feature::ColdEngine);
    heat_enClick();

    const QString idleSpeed = readIdleSpeed(block, parseInteger(ui_->rpm_cal->text()));
    ui_->rpm_adj->setText(idleSpeed);
    model_.setIdleSpeedOrigin(FieldOrigin(idleSpeed, idleSpeedBytes(block)));
}

void MainWindow::showFieldText(QLineEdit* edit, const QString& text)
{
    edit->setText(text);
    // The user's edit starts from this text now: a refused entry goes back to it.
    if (edit == uncheckedField_)
        savedFieldText_ = text;
}

void MainWindow::gravarClick()
{
    session_.stopLiveReadout();
    // The live readout resumes however Gravar ends: No, a rejected field, an exception, or
    // the end of the write.
    auto restartReadout = qScopeGuard([this] { session_.startLiveReadout(); });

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
    restartReadout.dismiss();
    writeSettings(*encoded);
}
