#include "SettingChanges.h"

#include "SettingRules.h"
#include "SettingsCodec.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

QString onOff(std::uint8_t features, std::uint8_t bit)
{
    return (features & bit) ? QStringLiteral("ligado") : QStringLiteral("desligado");
}

QString change(const char* name, const QString& from, const QString& to, const QString& unit)
{
    const QString line = QStringLiteral("%1: %2 → %3").arg(QString::fromUtf8(name), from, to);
    return unit.isEmpty() ? line : line + u' ' + unit;
}

bool idleDiffers(const SettingsBytes& a, const SettingsBytes& b)
{
    return !std::ranges::equal(idleSpeedBytes(a), idleSpeedBytes(b));
}

} // namespace

QStringList settingChanges(const SettingsBytes& before, const SettingsBytes& after,
                           QChar decimalPoint)
{
    QStringList lines;
    const std::uint8_t features = after[settings::FeatureByte];
    for (const SettingField field : AllSettingFields) {
        if (!std::ranges::equal(settingBytes(field, before), settingBytes(field, after)))
            lines.append(change(settingRule(field).name, readSetting(field, before, decimalPoint),
                                readSetting(field, after, decimalPoint),
                                shownUnit(field, features)));
        if (field == AllSettingFields.front() && idleDiffers(before, after))
            lines.append(change(IdleSpeedName, readIdleSpeed(before, 1), readIdleSpeed(after, 1),
                                QString::fromUtf8(IdleSpeedUnit)));
    }
    const std::uint8_t old = before[settings::FeatureByte];
    for (const FeatureName& s : SwitchNames) {
        if ((old ^ features) & s.bit)
            lines.append(change(s.name, onOff(old, s.bit), onOff(features, s.bit), {}));
    }
    return lines;
}

QStringList differingValues(const SettingsBytes& written, const SettingsBytes& readBack)
{
    QStringList names;
    SettingsBytes named{}; // nonzero where a name covers the byte
    for (const SettingField field : AllSettingFields) {
        std::ranges::fill(settingBytes(field, named), 1);
        if (!std::ranges::equal(settingBytes(field, written), settingBytes(field, readBack)))
            names.append(QString::fromUtf8(settingRule(field).name));
    }
    std::ranges::fill(idleSpeedBytes(named), 1);
    if (idleDiffers(written, readBack))
        names.append(QString::fromUtf8(IdleSpeedName));

    const std::uint8_t flipped = written[settings::FeatureByte] ^ readBack[settings::FeatureByte];
    std::uint8_t unnamedBits = flipped;
    for (const std::span<const FeatureName> shown :
         {std::span<const FeatureName>(SwitchNames), std::span<const FeatureName>(LightNames)}) {
        for (const FeatureName& f : shown) {
            if (flipped & f.bit)
                names.append(QString::fromUtf8(f.name));
            unnamedBits &= ~f.bit;
        }
    }
    named[settings::FeatureByte] = unnamedBits == 0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (!named[i] && written[i] != readBack[i])
            names.append(QStringLiteral("byte %1").arg(i));
    }
    return names;
}
