#pragma once

#include "DeviceCommands.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The device's live RAM as the tool reads it: a 10-byte window at address 67 (the periodic
// readout), one at 72 (Ler and the progress window), and ProgramStatus at 100. The same
// quantity sits at different offsets in the two windows, so a buffer is read with the window
// that filled it, right after that read. The main window's liveBuffer_ is one of these.
using LiveWindowBytes = std::array<std::uint8_t, exchange::LiveWindowCount>;

enum class LiveWindow { At67, At72 };

// The four sensor values that both windows carry, as shown: temperature in whole degC and
// lambda in mV as whole numbers, MAP in volts with "%3.2f" (0.00 to 2.50), the current
// correction in whole percent, (raw * 100) div 64.
struct SensorTexts {
    QString temperature;
    QString map;
    QString lambda;
    QString correction;
};
SensorTexts readSensors(LiveWindow window, const LiveWindowBytes& buffer);

// Engine speed of the window at 67 at RPM calibration factor F, with "%.0f"; "0" when it has no
// value (period 0, F zero or unparsed).
QString readEngineSpeed(const LiveWindowBytes& window67, std::optional<std::int32_t> factor);

// Injection time of the window at 67, 0.8 us counts, in ms with "%.1f" (65535 shows 52.4).
QString readInjectionTime(const LiveWindowBytes& window67);

enum class Learning { Map, LambdaRpm };

// Whether the device still runs the learning procedure; its bit clear means it has completed.
bool learningRunning(Learning procedure, std::uint8_t status);
