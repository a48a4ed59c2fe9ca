#pragma once

#include "LiveDataMap.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// One successful read of a live window, as the chart and the value log receive it.
struct LiveRead {
    QDateTime time; // wall clock when the reply arrived
    LiveWindow window;
    LiveWindowBytes bytes;
    // The RPM calibration factor the readout converted the engine speed with; nullopt for the
    // window at 72, which carries no engine speed, or a factor that is no integer.
    std::optional<std::int32_t> rpmFactor;
};

// The six live values in the order of the log's columns and the chart's series.
enum class LiveValue { Correction, Temperature, Map, Lambda, Rpm, Injection };
inline constexpr std::size_t LiveValueCount = 6;
inline constexpr std::array<LiveValue, LiveValueCount> AllLiveValues = {
    LiveValue::Correction, LiveValue::Temperature, LiveValue::Map,
    LiveValue::Lambda,     LiveValue::Rpm,         LiveValue::Injection};

// The values exactly as the readout shows them, a point as decimal separator; empty for the
// values the read does not carry (engine speed and injection time at 72). The engine speed of
// a read at 67 without a factor is "0", as in the readout.
using LiveTexts = std::array<QString, LiveValueCount>;
LiveTexts liveTexts(const LiveRead& read);

// The shown values as numbers, so that the chart draws what the readout shows, rounding
// included; nullopt for an empty or unreadable text.
using LiveNumbers = std::array<std::optional<double>, LiveValueCount>;
LiveNumbers liveNumbers(const LiveTexts& texts);
