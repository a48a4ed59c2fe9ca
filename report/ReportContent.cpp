/*
 * Turns a settings block into the texts the report shows. describeBlock appends its rows to the
 * lists it is given without clearing them, so it needs a content whose lists are still empty.
 */
#include "ReportContent.h"

#include "NumberText.h"
#include "SettingRules.h"
#include "SettingsCodec.h"

QString switchText(bool on)
{
    return on ? QStringLiteral("ligado") : QStringLiteral("desligado");
}

QString learntText(bool learnt)
{
    return learnt ? QStringLiteral("programado") : QStringLiteral("não programado");
}

QString mixtureText(std::uint8_t correction, QChar decimalPoint)
{
    // The division is in floating point, so fractions survive: 8 gives 8 * 100 / 64.0 = 12.5.
    return formatGeneral(correction * 100 / 64.0, decimalPoint) + QStringLiteral(" %");
}

void describeBlock(const SettingsBytes& block, QChar decimalPoint, ReportContent& content)
{
    // One byte serves three uses below: the units of the fields, the switches and the learnt
    // states.
    const std::uint8_t features = block[settings::FeatureByte];
    for (const SettingField field : AllSettingFields) {
        content.settings.push_back({QString::fromUtf8(settingRule(field).name),
                                    readSetting(field, block, decimalPoint),
                                    shownUnit(field, features)});
        // The idle speed is no SettingField, so its row is slipped in straight after the first
        // one.
        if (field == AllSettingFields.front())
            content.settings.push_back({QString::fromUtf8(IdleSpeedName), readIdleSpeed(block, 1),
                                        QString::fromUtf8(IdleSpeedUnit)});
    }
    for (const FeatureName& s : SwitchNames)
        content.switches.push_back(
            {QString::fromUtf8(s.name), switchText(features & s.bit), {}, false});
    for (const FeatureName& l : LightNames)
        content.learnt.push_back(
            {QString::fromUtf8(l.name), learntText(features & l.bit), {}, false});
    content.mixture = mixtureText(block[settings::MixtureCorrection], decimalPoint);
}
