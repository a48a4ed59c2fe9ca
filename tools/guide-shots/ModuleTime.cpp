/*
 * Derives the simulator's clock and the date on display from one steady clock, so that the two
 * advance together.
 */
#include "ModuleTime.h"

namespace module_time {
namespace {

const auto WallStart = std::chrono::steady_clock::now();
const QDateTime ShownStart = QDateTime::currentDateTime();

} // namespace

std::chrono::milliseconds sinceStart()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 WallStart);
}

std::chrono::milliseconds simulated()
{
    // After 10 s of wall time this is 30 s, and shown() is 30 s past ShownStart.
    return Speed * sinceStart();
}

QDateTime shown()
{
    return ShownStart.addMSecs(simulated().count());
}

} // namespace module_time
