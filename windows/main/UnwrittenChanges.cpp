// Edited, not written: the fields and switches whose values the device does not hold yet are
// tinted, and closing the window, Ler or opening a file with any of them asks first. Values a
// module on an earlier connection held are greyed until a Ler.

#include "FieldMarks.h"
#include "MainWindow.h"
#include "SettingFields.h"
#include "WindowForms.h"

#include "GuardedConnect.h"
#include "MessageBox.h"

#include <QCloseEvent>

#include <algorithm>

namespace {

struct SwitchBox {
    QCheckBox* box;
    std::uint8_t bit;
};

} // namespace

void MainWindow::connectFieldMarks()
{
    // After the handlers connected before, which keep the feature flags and the texts.
    const auto refresh = [this] { refreshFieldMarks(); };
    for (const SettingField field : AllSettingFields)
        shell::connectHandler(settingEdit(*ui_, field), &QLineEdit::textChanged, this, refresh);
    shell::connectHandler(ui_->rpm_adj, &QLineEdit::textChanged, this, refresh);
    for (QCheckBox* box : {ui_->heat_en, ui_->acel_rapida_en, ui_->sonda_en, ui_->banda_larga})
        shell::connectHandler(box, &QCheckBox::toggled, this, refresh);
}

void MainWindow::refreshFieldMarks()
{
    // Compared with what the device holds as far as the window knows: its last Ler, what the
    // last Gravar wrote, offline the file opened last, after a new connection the earlier
    // module's values. Without any, nothing is edited.
    const WindowBlock encoded = windowBlock();
    const std::optional<SettingsBytes> baseline = model_.editBaseline();
    const SettingsBytes before = baseline.value_or(encoded.block);
    const auto edited = [&](QLineEdit* edit, std::span<const std::uint8_t> now,
                            std::span<const std::uint8_t> then) {
        const bool unencodable =
            std::ranges::find(encoded.unencodable, edit) != encoded.unencodable.end();
        return baseline && (unencodable || !std::ranges::equal(now, then));
    };
    ModuleModel::Edits edits;
    for (const SettingField field : AllSettingFields)
        edits.fields[static_cast<std::size_t>(field)] =
            edited(settingEdit(*ui_, field), settingBytes(field, encoded.block),
                   settingBytes(field, before));
    edits.idleSpeed = edited(ui_->rpm_adj, idleSpeedBytes(encoded.block), idleSpeedBytes(before));
    edits.switches = model_.featureFlags() ^ before[settings::FeatureByte];
    model_.setEdits(edits);

    const bool previous = model_.showsPreviousModule();
    for (const SettingField field : AllSettingFields)
        markField(*settingEdit(*ui_, field),
                  {edits.fields[static_cast<std::size_t>(field)], previous});
    markField(*ui_->rpm_adj, {edits.idleSpeed, previous});
    const SwitchBox switches[] = {{ui_->heat_en, feature::ColdEngine},
                                  {ui_->acel_rapida_en, feature::FastAcceleration},
                                  {ui_->sonda_en, feature::SlowLambda},
                                  {ui_->banda_larga, feature::WideBand}};
    for (const SwitchBox& s : switches)
        markField(*s.box, {(edits.switches & s.bit) != 0, previous});
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An operation under way ends first, its outcome reported; then the window closes.
    if (busy()) {
        closeWhenIdle_ = true;
        event->ignore();
        return;
    }
    if (model_.hasUnwrittenChanges() &&
        shell::showMessage(QStringLiteral("Há alterações não gravadas. Sair mesmo assim?"),
                           QStringLiteral("Aviso"),
                           shell::Buttons::YesNoDefaultNo) != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
