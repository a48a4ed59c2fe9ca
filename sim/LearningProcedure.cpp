#include "LearningProcedure.h"

#include "DeviceMemory.h"

namespace sim {

void LearningProcedure::start(ProgramProcedure procedure, std::chrono::milliseconds now)
{
    running_ = true;
    procedure_ = procedure;
    startedAt_ = now;
}

std::chrono::milliseconds LearningProcedure::duration() const
{
    return procedure_ == ProgramMap ? durations_.map : durations_.lambdaRpm;
}

std::uint8_t LearningProcedure::statusAt(std::chrono::milliseconds now) const
{
    const auto elapsed = now - startedAt_;
    if (!running_ || elapsed >= duration())
        return 0;
    if (procedure_ == ProgramLambdaRpm)
        return programStatus::LambdaRpmLearningRunning;
    // The MAP sensor is learnt at idle, then under the load of the A/C and the gearbox in
    // Drive (the middle third, when the device asks for them), then at idle again.
    const bool underLoad = elapsed * 3 >= duration() && elapsed * 3 < duration() * 2;
    return programStatus::MapLearningRunning |
           (underLoad ? programStatus::DriverActionsRequested : 0);
}

std::uint8_t LearningProcedure::learntBy(std::chrono::milliseconds now) const
{
    if (!running_ || now - startedAt_ < duration())
        return 0;
    return procedure_ == ProgramMap ? learnt::Map : learnt::LambdaRpm;
}

} // namespace sim
