#pragma once

#include "DeviceCommands.h"

#include <chrono>
#include <cstdint>

namespace sim {

struct LearningDurations {
    std::chrono::milliseconds lambdaRpm{20'000};
    std::chrono::milliseconds map{30'000};
};

// The one calibration procedure the device can run at a time. Its state is a function of the
// time it started and the time asked about, so no timer has to drive it.
class LearningProcedure {
public:
    explicit LearningProcedure(LearningDurations durations) : durations_(durations) {}

    // Starts procedure (ProgramLambdaRpm or ProgramMap) at now, replacing any other.
    void start(ProgramProcedure procedure, std::chrono::milliseconds now);
    void cancel() { running_ = false; }

    // The status byte at RAM address 100.
    std::uint8_t statusAt(std::chrono::milliseconds now) const;

    // The feature bit (learnt::Map or learnt::LambdaRpm) that a run which has ended by now
    // earned; 0 while it runs or when none was started.
    std::uint8_t learntBy(std::chrono::milliseconds now) const;

private:
    std::chrono::milliseconds duration() const;

    LearningDurations durations_;
    bool running_ = false;
    ProgramProcedure procedure_ = ProgramReset;
    std::chrono::milliseconds startedAt_{};
};

} // namespace sim
