/*
 * Checks the values in a settings block against the ranges of their fields and words a line for
 * each one outside. A field is judged first by the value of the text it shows; if that does not
 * pass, its stored count is compared with the counts that the two bounds would be stored as. The
 * idle speed is judged the same way, with periods in place of counts.
 */
#include "RefusedValues.h"

#include "ByteOrder.h"
#include "EngineSpeed.h"
#include "NumberText.h"
#include "SettingRules.h"
#include "SettingsCodec.h"

#include <algorithm>
#include <utility>

namespace {

struct Range {
    double low;
    double high;
    QString highNote; // what sets the upper bound, when another field does
};

// The field's byte, or its two bytes as a little-endian word.
std::uint16_t storedCount(SettingField field, const SettingsBytes& block)
{
    const std::span<const std::uint8_t> bytes = settingBytes(field, block);
    return bytes.size() == 2 ? littleEndianWord(bytes, 0) : bytes[0];
}

// Whether the field's stored count lies between those of low and high. Both bounds are written
// into copies of the block, so that the block itself stays as it is and the counts come from the
// same conversion as a real entry. A bound that writeSetting rejects makes the answer false.
bool countBetween(SettingField field, const SettingsBytes& block, double low, double high)
{
    SettingsBytes lowBlock = block;
    SettingsBytes highBlock = block;
    if (!writeSetting(field, low, lowBlock) || !writeSetting(field, high, highBlock))
        return false;
    // A thermistor count falls as the temperature rises.
    const std::uint16_t atLow = storedCount(field, lowBlock);
    const std::uint16_t atHigh = storedCount(field, highBlock);
    const std::uint16_t count = storedCount(field, block);
    // porc_mistura under a correction limit that Ler shows below 10 %, as 9.375 for 10.
    if (low > high)
        return atLow == atHigh && count == atLow;
    // The smaller count may belong to either bound: with 200 stored for low and 40 for high,
    // counts from 40 to 200 pass.
    return count >= std::min(atLow, atHigh) && count <= std::max(atLow, atHigh);
}

QString refusal(const QString& name, const QString& shown, const QString& unit, const Range& range,
                QChar decimalPoint)
{
    // The unit, %3, appears twice. The note follows the second one directly, so it must be empty
    // or begin with its own space.
    return QStringLiteral("%1: %2 %3 está fora da faixa de %4 a %5 %3%6.")
        .arg(name, shown, unit, formatGeneral(range.low, decimalPoint),
             formatGeneral(range.high, decimalPoint), range.highNote);
}

Range rangeOf(const SettingRule& rule, const SettingsBytes& block, QChar decimalPoint)
{
    if (rule.field != SettingField::porc_mistura)
        return {rule.low, rule.high, {}};
    // The upper bound of porc_mistura is no constant but the value that limite_corr shows in the
    // same block: if that shows 20, the range ends at 20 and the note names the field that set it.
    // A text that yields no value counts as 0.
    const SettingRule& limit = settingRule(SettingField::limite_corr);
    const QString limitText = readSetting(limit.field, block, decimalPoint);
    const double limitValue = entryValue(limit.kind, limitText, decimalPoint).value_or(0);
    return {rule.low, limitValue, QStringLiteral(" (%1)").arg(QString::fromUtf8(limit.name))};
}

std::optional<QString> refusedSetting(SettingField field, const SettingsBytes& block,
                                      QChar decimalPoint)
{
    const SettingRule& rule = settingRule(field);
    const Range range = rangeOf(rule, block, decimalPoint);
    const QString shown = readSetting(field, block, decimalPoint);
    const std::optional<double> value = entryValue(rule.kind, shown, decimalPoint);
    if ((value && *value >= range.low && *value <= range.high) ||
        countBetween(field, block, range.low, range.high))
        return std::nullopt;
    return refusal(QString::fromUtf8(rule.name), shown,
                   shownUnit(field, block[settings::FeatureByte]), range, decimalPoint);
}

std::optional<QString> refusedIdleSpeed(const SettingsBytes& block, QChar decimalPoint)
{
    // Periods fall as the speed rises.
    const std::uint16_t fastest = *periodFromRpm(IdleSpeedHigh, 1);
    // Both periods are dereferenced unchecked, so the two limits must be speeds that periodFromRpm
    // can convert.
    const std::uint16_t slowest = *periodFromRpm(IdleSpeedLow, 1);
    const std::uint16_t period = littleEndianWord(block, settings::IdlePeriod);
    const QString shown = readIdleSpeed(block, 1);
    const std::optional<std::int32_t> rpm = parseInteger(shown);
    if ((rpm && *rpm >= IdleSpeedLow && *rpm <= IdleSpeedHigh) ||
        (period >= fastest && period <= slowest))
        return std::nullopt;
    return refusal(QString::fromUtf8(IdleSpeedName), shown, QString::fromUtf8(IdleSpeedUnit),
                   {IdleSpeedLow, IdleSpeedHigh, {}}, decimalPoint);
}

} // namespace

QStringList refusedValues(const SettingsBytes& block, QChar decimalPoint)
{
    QStringList refused;
    for (const SettingField field : AllSettingFields) {
        if (std::optional<QString> line = refusedSetting(field, block, decimalPoint))
            refused.append(std::move(*line));
    }
    // The idle speed is no SettingField, so it is checked apart and its line comes last.
    if (std::optional<QString> line = refusedIdleSpeed(block, decimalPoint))
        refused.append(std::move(*line));
    return refused;
}
