#pragma once

#include "SettingsCodec.h"

#include "SettingsBlock.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>

// What the user may enter in each settings field and how a field is named to people: one table
// serves the windows' exit checks, the settings files' range check and the lists of changes.

enum class EntryKind { Integer, Real };

struct SettingRule {
    SettingField field;
    const char* name; // the field's label, told apart where two labels read alike
    const char* unit; // as the unit label shows it
    EntryKind kind;
    double low;
    double high; // porc_mistura: bounded by the value of limite_corr instead
    const char* parseMessage;
    const char* rangeMessage;
};

const SettingRule& settingRule(SettingField field);

// The text's value as the exit check compares it: a real is rounded to single precision first,
// so that equal texts such as "33.4" in porc_mistura and limite_corr always pass. nullopt when
// the text does not convert by the rule's kind.
std::optional<double> entryValue(EntryKind kind, const QString& text, QChar decimalPoint);

// The idle speed has no entry check: RPM - and RPM + keep it within these at factor 1.
inline constexpr double IdleSpeedLow = 600;
inline constexpr double IdleSpeedHigh = 1500;
inline constexpr const char* IdleSpeedName = "RPM Lenta";
inline constexpr const char* IdleSpeedUnit = "RPM";

// The unit the window shows beside the field: valor_lambda reads "V" while the wide-band
// switch is on, although the number stays in millivolts.
QString shownUnit(SettingField field, std::uint8_t features);

// The bits of the feature byte that the window shows, by the captions of their switches and
// lights.
struct FeatureName {
    std::uint8_t bit;
    const char* name;
};
inline constexpr FeatureName SwitchNames[] = {
    {feature::ColdEngine, "Aquecimendo do motor"},
    {feature::FastAcceleration, "Aceleração Rápida"},
    {feature::SlowLambda, "Lambda Lenta"},
    {feature::WideBand, "WideBand Sensor"},
};
inline constexpr FeatureName LightNames[] = {
    {feature::MapProgrammed, "MAP Progr."},
    {feature::LambdaIdleProgrammed, "Sonda/Lenta Progr."},
};
