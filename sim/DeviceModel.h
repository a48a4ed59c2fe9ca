#pragma once

#include "DeviceMemory.h"
#include "Frames.h"
#include "LearningProcedure.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim {

struct FirmwareVersion {
    std::uint8_t major = 2;
    std::uint8_t minor = 7;
    friend bool operator==(const FirmwareVersion&, const FirmwareVersion&) = default;
};

// What the device does with each command: its settings, its RAM and its calibration
// procedures. Time comes from the caller (device time since power-on), so everything here is
// a function of its inputs. Not thread-safe.
class DeviceModel {
public:
    DeviceModel(std::uint32_t engineSeed, LearningDurations durations);

    // The payload of the reply to request, received at now; nothing when the device ignores
    // the request (unknown command, unknown procedure).
    std::optional<std::vector<std::uint8_t>> answer(const Request& request,
                                                    std::chrono::milliseconds now);

    SettingsBlock settingsAt(std::chrono::milliseconds now) const;
    void setSettings(const SettingsBlock& settings, std::chrono::milliseconds now);
    // Another module behind the same port: every setting takes another valid value
    // (anotherModulesSettings) and no procedure runs.
    void changeModule(std::chrono::milliseconds now);
    Ram ramAt(std::chrono::milliseconds now) const;
    void setVersion(FirmwareVersion version) { version_ = version; }
    std::size_t writesAccepted() const { return writesAccepted_; }
    // A firmware that keeps the byte at offset as it is whatever a write sends, as one that
    // refuses a value: the write is acknowledged and reads back otherwise.
    void keepByte(std::size_t offset) { kept_.at(offset) = true; }

private:
    // Books the result of a procedure that has ended by now into the settings.
    void settle(std::chrono::milliseconds now);
    void writeSettings(const Request& request);
    // Runs a ProgramMode request; false for a procedure the device does not know.
    bool program(const Request& request, std::chrono::milliseconds now);

    std::uint32_t engineSeed_;
    SettingsBlock settings_ = FactorySettings;
    LearningProcedure procedure_;
    FirmwareVersion version_;
    std::size_t writesAccepted_ = 0;
    std::array<bool, SettingsBlockSize> kept_{};
};

} // namespace sim
