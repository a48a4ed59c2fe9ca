#pragma once

#include <QDateTime>

#include <chrono>

// The module's time runs three times as fast as the wall's during a walk, so that the engine
// warms up within two minutes: a live read every 1.5 s, no break.
namespace module_time {

inline constexpr int Speed = 3;

// Wall time since the program started.
std::chrono::milliseconds sinceStart();

// The module's time since then, for the simulator's clock.
std::chrono::milliseconds simulated();

// The date and time a live read shows, for the tool's windows.
QDateTime shown();

} // namespace module_time
