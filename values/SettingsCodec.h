#pragma once

#include "SettingsBlock.h"

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// The settings fields of the main window and their encodings: bytes to field text (Ler) and
// field value to bytes (Gravar). The rounding makes some values come back changed: 37 % is
// stored as 24/64 and reads back as 37.5.

// The eleven editable fields, named after their edits. The idle speed rpm_adj depends on the
// RPM calibration factor and has functions of its own below.
enum class SettingField {
    tempo_partida,  // cold-start injection, ms: 16-bit count of 0.82 ms, shown with "%.0f"
    porc_mistura,   // initial mixture, %: 1/64 steps
    temp_max_cold,  // cold-start temperature, degC: thermistor count
    injecao_extra,  // extra injection, %: 1/64 steps
    temp_max_extra, // engine heating temperature, degC: thermistor count
    limite_corr,    // maximum correction, %: 1/64 steps
    temp_corr,      // correction temperature, degC: thermistor count
    tempo_ajuste,   // adjustment time, s: count of 0.21 s, truncated when shown
    valor_lambda,   // lambda reference, mV: 5000/255 mV steps
    var_inicial,    // minimum variation, us: 16-bit count of 0.8 us
    tempo_extra,    // extra time at 20 ms, %: 1/64 steps
};

// Every field in the order Ler fills them; Gravar encodes them in the same order, with the
// idle speed after tempo_partida.
inline constexpr std::array<SettingField, 11> AllSettingFields = {
    SettingField::tempo_partida, SettingField::porc_mistura,   SettingField::temp_max_cold,
    SettingField::injecao_extra, SettingField::temp_max_extra, SettingField::limite_corr,
    SettingField::temp_corr,     SettingField::tempo_ajuste,   SettingField::valor_lambda,
    SettingField::var_inicial,   SettingField::tempo_extra,
};

// The bytes of block that hold field: its one byte, or the low and the high byte of its count.
std::span<std::uint8_t> settingBytes(SettingField field, SettingsBytes& block);
std::span<const std::uint8_t> settingBytes(SettingField field, const SettingsBytes& block);

// The idle period's two bytes, low first.
std::span<std::uint8_t, 2> idleSpeedBytes(SettingsBytes& block);
std::span<const std::uint8_t, 2> idleSpeedBytes(const SettingsBytes& block);

// The field's text for the block's bytes; texts in the general format take decimalPoint.
QString readSetting(SettingField field, const SettingsBytes& block, QChar decimalPoint);

// The field's text read as Gravar reads it: the temperatures as integers, every other field as
// a real number. nullopt when the text does not convert.
std::optional<double> parseSettingText(SettingField field, const QString& text, QChar decimalPoint);

// Encodes value into the field's bytes, a single byte receiving the low 8 bits of the count
// and a two-byte count split with div and mod 256. Values outside the field's entry range are
// encoded alike. Returns false, leaving the block as it was, when the count is no 32-bit
// integer, or a temperature is no whole number.
bool writeSetting(SettingField field, double value, SettingsBytes& block);

// A percentage in the device's 1/64 steps, as the settings and the mixture programming store
// it: percent * 64 * 0.01 rounded with "%.0f", low 8 bits. nullopt as for writeSetting.
std::optional<std::uint8_t> percentToByte(double percent);
// The percentage a byte in 1/64 steps stands for.
double byteToPercent(std::uint8_t byte);

// The idle speed text for the block's idle period at calibration factor F, "0" when it has no
// value (period 0, or F zero or unparsed).
QString readIdleSpeed(const SettingsBytes& block, std::optional<std::int32_t> factor);
// The same for the idle period's two bytes alone, low first.
QString readIdleSpeed(std::span<const std::uint8_t, 2> period, std::optional<std::int32_t> factor);

// Stores the idle period for rpm at factor F, held to 16 bits. Returns false, leaving the block
// as it was, for rpm = 0 or F = 0.
bool writeIdleSpeed(double rpm, std::int32_t factor, SettingsBytes& block);
