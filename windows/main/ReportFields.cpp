// What the customer's report takes from the main window: each value as it is shown, with its
// unit and its edited mark, the connection, the learnt lights and the module's mixture.

#include "DeviceSession.h"
#include "FieldMarks.h"
#include "MainWindow.h"
#include "SettingFields.h"
#include "WindowForms.h"

#include "NumberText.h"
#include "ReportContent.h"
#include "SettingRules.h"

std::optional<ReportContent> MainWindow::reportContent()
{
    // Ctrl+P with the focus still in a field: a text its check refuses is answered, never
    // printed.
    if (!checkFieldUnderEdit())
        return std::nullopt;
    Ui::MainWindow& u = *ui_;
    ReportContent content;
    content.vehicle = model_.vehicle();
    // Values a module on an earlier connection held are that module's.
    if (model_.showsPreviousModule()) {
        content.port = model_.blockPort();
        content.firmware = model_.blockFirmware();
    } else if (const auto& connection = model_.connection(); connection && session_.portOpen()) {
        content.port = connection->port;
        content.firmware = connection->firmware;
    } else {
        content.firmware = model_.blockFirmware();
    }
    content.comparedWithModule = model_.settingsRead();

    const std::uint8_t features = model_.featureFlags();
    for (const SettingField field : AllSettingFields) {
        const QLineEdit* edit = settingEdit(u, field);
        content.settings.push_back({QString::fromUtf8(settingRule(field).name), edit->text(),
                                    shownUnit(field, features), isMarkedEdited(*edit)});
        if (field != AllSettingFields.front())
            continue;
        // The idle speed is shown at the RPM factor chosen.
        QString unit = QString::fromUtf8(IdleSpeedUnit);
        if (u.rpm_cal->text() != QStringLiteral("1"))
            unit += QStringLiteral(" (fator %1)").arg(u.rpm_cal->text());
        content.settings.push_back({QString::fromUtf8(IdleSpeedName), u.rpm_adj->text(), unit,
                                    isMarkedEdited(*u.rpm_adj)});
    }
    for (const FeatureName& s : SwitchNames) {
        const QCheckBox* box = switchBox(u, s.bit);
        content.switches.push_back(
            {QString::fromUtf8(s.name), switchText(box->isChecked()), {}, isMarkedEdited(*box)});
    }
    // The lights tell the module's learnt state once a Ler on this connection has set them.
    if (model_.settingsRead()) {
        for (const FeatureName& l : LightNames)
            content.learnt.push_back(
                {QString::fromUtf8(l.name), learntText(model_.learnt() & l.bit), {}, false});
    }
    // The mixture as the module holds it, as far as the window knows: read, written or opened.
    if (model_.held().confirmed())
        content.mixture =
            mixtureText(model_.block()[settings::MixtureCorrection], userDecimalPoint());
    return content;
}
