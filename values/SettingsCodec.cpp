/*
 * Translates between the device's setting bytes and the values and texts of the fields. layoutOf
 * gives each field its offset and encoding, and both directions start from it: readSetting decodes
 * bytes into text, while writeSetting turns a parsed value into a count through countOf and then
 * into one or two bytes. The idle speed goes a separate way because it also needs the calibration
 * factor. No state is kept; the caller's block is the only thing written.
 */
#include "SettingsCodec.h"

#include "ByteOrder.h"
#include "EngineSpeed.h"
#include "NumberText.h"
#include "SensorReadings.h"
#include "Thermistor.h"

#include <cmath>
#include <limits>

namespace {

// Each encoding needs its decoding in readSetting and its inverse in countOf; a change to one step
// has to be made in both.
enum class Encoding {
    Percent,          // 64 counts are 100 %
    Milliseconds082,  // 16 bits
    Microseconds08,   // 16 bits
    Thermistor,       // AdcToCelsius / CelsiusToAdc
    LambdaMillivolts, // 255 counts are 5000 mV
    Seconds021,
};

struct FieldLayout {
    std::size_t offset;
    Encoding encoding;
};

// The switch has no default, so a compiler that checks enumerations can point out a field added
// without a layout.
FieldLayout layoutOf(SettingField field)
{
    using namespace settings;
    switch (field) {
    case SettingField::tempo_partida:
        return {StartInjection, Encoding::Milliseconds082};
    case SettingField::porc_mistura:
        return {StartMixture, Encoding::Percent};
    case SettingField::temp_max_cold:
        return {ColdStartTemperature, Encoding::Thermistor};
    case SettingField::injecao_extra:
        return {ExtraInjection, Encoding::Percent};
    case SettingField::temp_max_extra:
        return {HeatingTemperature, Encoding::Thermistor};
    case SettingField::limite_corr:
        return {CorrectionLimit, Encoding::Percent};
    case SettingField::temp_corr:
        return {CorrectionTemperature, Encoding::Thermistor};
    case SettingField::tempo_ajuste:
        return {AdjustTime, Encoding::Seconds021};
    case SettingField::valor_lambda:
        return {LambdaReference, Encoding::LambdaMillivolts};
    case SettingField::var_inicial:
        return {MinimumVariation, Encoding::Microseconds08};
    case SettingField::tempo_extra:
        return {ExtraTime, Encoding::Percent};
    }
    // Reached only by a value that is no enumerator. The empty layout means offset 0 with Percent,
    // and offset 0 is the feature byte.
    return {};
}

// Decides both the length of a field's span and whether writeSetting splits the count. A new
// 16-bit encoding must be listed here, or only its low byte is written.
bool isTwoBytes(Encoding encoding)
{
    return encoding == Encoding::Milliseconds082 || encoding == Encoding::Microseconds08;
}

std::optional<std::int32_t> celsiusToCount(double celsius)
{
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    // The test has to come before the cast below, which is undefined for a double outside the
    // integer's range. A fraction such as 21.5 is refused as well.
    if (!(celsius >= lowest && celsius <= highest) || celsius != std::trunc(celsius))
        return std::nullopt;
    using namespace thermistor;
    return CelsiusToAdc(ReferenceOhms, ReferenceCelsius, BetaKelvin, DividerOhms,
                        static_cast<std::int32_t>(celsius));
}

// The count stored for a field value. The factors are the doubles nearest the inverse steps.
std::optional<std::int32_t> countOf(Encoding encoding, double value)
{
    switch (encoding) {
    case Encoding::Percent:
        // tempo_extra formats with "%2.0f": the padding blank is skipped by the integer read.
        return roundToInt(value * 64 * 0.01);
    // The inverse of 0.82: 4000 ms gives 4878.05, stored as 4878, and 4878 * 0.82 = 3999.96 is
    // shown as 4000 again.
    case Encoding::Milliseconds082:
        return roundToInt(value * 1.2195121951219512);
    case Encoding::Microseconds08:
        return roundToInt(value * 1.25);
    case Encoding::Thermistor:
        return celsiusToCount(value);
    // 450 mV gives 22.95 and is stored as 23; the highest entry, 1000 mV, gives 51.
    case Encoding::LambdaMillivolts:
        return roundToInt(value * 255 * 0.0002);
    // Rounded here but truncated on reading, so 50 s gives 238.1, is stored as 238, and reads back
    // as 49 (238 * 0.21 = 49.98).
    case Encoding::Seconds021:
        return roundToInt(value * 4.761904761904762);
    }
    return std::nullopt;
}

} // namespace

// The span points into block, so writing through it changes the block, and it must not outlive it.
std::span<std::uint8_t> settingBytes(SettingField field, SettingsBytes& block)
{
    const FieldLayout layout = layoutOf(field);
    return std::span(block).subspan(layout.offset, isTwoBytes(layout.encoding) ? 2 : 1);
}

std::span<const std::uint8_t> settingBytes(SettingField field, const SettingsBytes& block)
{
    const FieldLayout layout = layoutOf(field);
    return std::span(block).subspan(layout.offset, isTwoBytes(layout.encoding) ? 2 : 1);
}

std::span<std::uint8_t, 2> idleSpeedBytes(SettingsBytes& block)
{
    return std::span(block).subspan<settings::IdlePeriod, 2>();
}

std::span<const std::uint8_t, 2> idleSpeedBytes(const SettingsBytes& block)
{
    return std::span(block).subspan<settings::IdlePeriod, 2>();
}

// Works from the bytes alone, without a range check: a value the entry rules would refuse is still
// shown as the device holds it.
QString readSetting(SettingField field, const SettingsBytes& block, QChar decimalPoint)
{
    const FieldLayout layout = layoutOf(field);
    const std::uint8_t raw = block[layout.offset];
    switch (layout.encoding) {
    case Encoding::Percent:
        return formatGeneral(byteToPercent(raw), decimalPoint);
    case Encoding::Milliseconds082:
        return formatFixed(littleEndianWord(block, layout.offset) * 0.82, 0);
    case Encoding::Microseconds08:
        return formatGeneral(littleEndianWord(block, layout.offset) * 0.8, decimalPoint);
    case Encoding::Thermistor:
        return celsiusText(raw);
    case Encoding::LambdaMillivolts:
        return lambdaText(raw);
    // The cast drops the fraction: 49 counts are 10.29 s and show as 10.
    case Encoding::Seconds021:
        return QString::number(static_cast<int>(raw * 0.21));
    }
    return {};
}

// The encoding decides how the text is read, not the kind in SettingRules: tempo_partida is an
// Integer there but is parsed as a real here.
std::optional<double> parseSettingText(SettingField field, const QString& text, QChar decimalPoint)
{
    if (layoutOf(field).encoding == Encoding::Thermistor)
        return parseInteger(text);
    return parseReal(text, decimalPoint);
}

bool writeSetting(SettingField field, double value, SettingsBytes& block)
{
    const FieldLayout layout = layoutOf(field);
    // The count is worked out before any byte is touched, which is what leaves the block unchanged
    // on failure.
    const std::optional<std::int32_t> count = countOf(layout.encoding, value);
    if (!count)
        return false;
    if (isTwoBytes(layout.encoding)) {
        // Low byte at the offset, high byte after it, as littleEndianWord reads them. 15000 us is
        // count 18750, split into 73 and 62 (73 * 256 + 62).
        block[layout.offset + 1] = static_cast<std::uint8_t>(*count / 256);
        block[layout.offset] = static_cast<std::uint8_t>(*count % 256);
    } else {
        block[layout.offset] = static_cast<std::uint8_t>(*count);
    }
    return true;
}

double byteToPercent(std::uint8_t byte)
{
    // The divisor is a double so that the fraction survives; byte 255 gives 398.4375.
    return byte * 100 / 64.0;
}

std::optional<std::uint8_t> percentToByte(double percent)
{
    // Shares countOf with writeSetting, so both store the same byte for the same percentage, 32
    // for 50 %.
    const std::optional<std::int32_t> count = countOf(Encoding::Percent, percent);
    if (!count)
        return std::nullopt;
    return static_cast<std::uint8_t>(*count);
}

QString readIdleSpeed(const SettingsBytes& block, std::optional<std::int32_t> factor)
{
    return readIdleSpeed(idleSpeedBytes(block), factor);
}

QString readIdleSpeed(std::span<const std::uint8_t, 2> period, std::optional<std::int32_t> factor)
{
    return rpmText(littleEndianWord(period, 0), factor);
}

bool writeIdleSpeed(double rpm, std::int32_t factor, SettingsBytes& block)
{
    // As in writeSetting, both bytes are written only once the period is known to exist.
    const std::optional<std::uint16_t> period = periodFromRpm(rpm, factor);
    if (!period)
        return false;
    block[settings::IdlePeriod + 1] = static_cast<std::uint8_t>(*period / 256);
    block[settings::IdlePeriod] = static_cast<std::uint8_t>(*period % 256);
    return true;
}
