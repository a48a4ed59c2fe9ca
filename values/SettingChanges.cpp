/*
 * Compares two settings blocks and reports what differs by name. Fields and idle speed are
 * compared by their stored bytes and switches by their bits in the feature byte; texts are made
 * only for what differs. settingDifferences collects the rows and settingChanges renders them as
 * lines. differingValues works separately, giving names without values and also covering bytes
 * that no name accounts for.
 */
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

bool idleDiffers(const SettingsBytes& a, const SettingsBytes& b)
{
    return !std::ranges::equal(idleSpeedBytes(a), idleSpeedBytes(b));
}

} // namespace

std::vector<SettingDifference> settingDifferences(const SettingsBytes& before,
                                                  const SettingsBytes& after, QChar decimalPoint)
{
    std::vector<SettingDifference> differences;
    const std::uint8_t old = before[settings::FeatureByte];
    const std::uint8_t features = after[settings::FeatureByte];
    for (const SettingField field : AllSettingFields) {
        // The bytes decide, not the texts, so a difference is listed even if rounding makes both
        // sides read alike.
        if (!std::ranges::equal(settingBytes(field, before), settingBytes(field, after)))
            differences.push_back({QString::fromUtf8(settingRule(field).name),
                                   readSetting(field, before, decimalPoint),
                                   readSetting(field, after, decimalPoint), shownUnit(field, old),
                                   shownUnit(field, features)});
        // The idle speed is no SettingField, so it is slotted in after the first field to keep the
        // encoding order.
        if (field == AllSettingFields.front() && idleDiffers(before, after)) {
            const QString unit = QString::fromUtf8(IdleSpeedUnit);
            differences.push_back({QString::fromUtf8(IdleSpeedName), readIdleSpeed(before, 1),
                                   readIdleSpeed(after, 1), unit, unit});
        }
    }
    for (const FeatureName& s : SwitchNames) {
        if ((old ^ features) & s.bit)
            differences.push_back(
                {QString::fromUtf8(s.name), onOff(old, s.bit), onOff(features, s.bit), {}, {}});
    }
    return differences;
}

QStringList settingChanges(const SettingsBytes& before, const SettingsBytes& after,
                           QChar decimalPoint)
{
    QStringList lines;
    for (const SettingDifference& d : settingDifferences(before, after, decimalPoint)) {
        // The three-argument arg fills its places in one pass, so a "%1" inside a value would not
        // be replaced again.
        const QString line = QStringLiteral("%1: %2 → %3").arg(d.name, d.before, d.after);
        lines.append(d.unitAfter.isEmpty() ? line : line + u' ' + d.unitAfter);
    }
    return lines;
}

QStringList differingValues(const SettingsBytes& written, const SettingsBytes& readBack)
{
    QStringList names;
    SettingsBytes named{}; // nonzero where a name covers the byte
    for (const SettingField field : AllSettingFields) {
        // Marked whether or not the field differs, so the closing byte loop passes over what a
        // name already covers.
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
            // Clears the bits that have a name; what remains are flipped bits that no name
            // reports.
            unnamedBits &= ~f.bit;
        }
    }
    // The feature byte counts as named just when its flipped bits were all reported above. One
    // flipped bit without a name leaves 0 here, and the loop then adds the byte by number, next to
    // any switch names already listed.
    named[settings::FeatureByte] = unnamedBits == 0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (!named[i] && written[i] != readBack[i])
            names.append(QStringLiteral("byte %1").arg(i));
    }
    return names;
}
