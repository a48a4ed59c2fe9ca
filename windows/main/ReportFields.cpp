// What the customer's report takes from the main window's document: each value as it is shown,
// with its unit and whether it is edited, the connection, the learnt lights and the module's
// mixture.

#include "MainWindow.h"

#include "NumberText.h"
#include "ReportContent.h"
#include "SettingRules.h"

std::optional<ReportContent> MainWindow::reportContent()
{
    // Ctrl+P with the focus still in a field: a text its check refuses is answered, never
    // printed.
    if (!checkFieldUnderEdit())
        return std::nullopt;
    ReportContent content;
    content.vehicle = document_.vehicle();
    // Values a module on an earlier connection held are that module's.
    if (document_.showsPreviousModule()) {
        content.port = document_.blockPort();
        content.firmware = document_.blockFirmware();
    } else if (const auto connection = document_.openConnection()) {
        content.port = connection->port;
        content.firmware = connection->firmware;
    } else {
        content.firmware = document_.blockFirmware();
    }
    content.comparedWithModule = document_.settingsRead();

    const SettingsDocument::Edits& edits = document_.edits();
    const std::uint8_t features = document_.featureFlags();
    for (const SettingField field : AllSettingFields) {
        content.settings.push_back({QString::fromUtf8(settingRule(field).name),
                                    document_.fieldText(field), shownUnit(field, features),
                                    edits.field(field)});
        if (field != AllSettingFields.front())
            continue;
        // The idle speed is shown at the RPM factor chosen.
        QString unit = QString::fromUtf8(IdleSpeedUnit);
        if (const QString& factor = document_.engineSpeedFactorText(); factor != u"1")
            unit += QStringLiteral(" (fator %1)").arg(factor);
        content.settings.push_back(
            {QString::fromUtf8(IdleSpeedName), document_.idleSpeedText(), unit, edits.idleSpeed});
    }
    for (const FeatureName& s : SwitchNames)
        content.switches.push_back({QString::fromUtf8(s.name),
                                    switchText((features & s.bit) != 0),
                                    {},
                                    (edits.switches & s.bit) != 0});
    // The lights tell the module's learnt state once a Ler on this connection has set them.
    if (document_.settingsRead()) {
        for (const FeatureName& l : LightNames)
            content.learnt.push_back(
                {QString::fromUtf8(l.name), learntText(document_.learnt() & l.bit), {}, false});
    }
    // The mixture as the module holds it, as far as the window knows: read, written or opened.
    if (document_.held().confirmed())
        content.mixture =
            mixtureText(document_.block()[settings::MixtureCorrection], userDecimalPoint());
    return content;
}
