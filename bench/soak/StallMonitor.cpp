/*
 * Measures from two threads how long the event loop stays away. A timer on the GUI thread compares
 * each gap between beats with the time allowed for it and records the result, while a second
 * thread checks the age of the last beat about once a second and ends the process if the loop
 * stays away. They share the atomic tick count and excused time; the mutex guards only stopping_.
 */
#include "StallMonitor.h"

#include "BudgetedPort.h"
#include "SoakCounters.h"

#include <cstdio>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr auto BeatInterval = 10ms;
// How long past the budget the watchdog waits before it calls a stall a hang for good.
constexpr auto WatchdogGrace = 10s;

long long milliseconds(std::chrono::microseconds duration)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration).count();
}

} // namespace

StallMonitor::StallMonitor(BudgetedPort& port, SoakCounters& counters)
    : port_(port), counters_(counters), lastBeat_(Clock::now()),
      lastBeatTicks_(lastBeat_.time_since_epoch().count())
{
    heartbeat_.setTimerType(Qt::PreciseTimer);
    connect(&heartbeat_, &QTimer::timeout, this, &StallMonitor::beat);
    heartbeat_.start(BeatInterval);
    watchdog_ = std::thread(&StallMonitor::watch, this);
}

StallMonitor::~StallMonitor()
{
    {
        // Setting the flag under the mutex keeps the watchdog from missing the wake-up between
        // testing the flag and going to sleep.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
}

void StallMonitor::runExcused(const std::function<void()>& work)
{
    const Clock::time_point start = Clock::now();
    work();
    // The time is added only after work returns, so the watchdog does not excuse work that is
    // still running.
    excusedMicroseconds_ +=
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
}

void StallMonitor::beat()
{
    const Clock::time_point now = Clock::now();
    const auto gap = std::chrono::duration_cast<std::chrono::microseconds>(now - lastBeat_);
    // exchange(0) uses up the excused time, so it counts for one gap only. With a port budget of
    // 500 ms and 100 ms excused, a gap of 900 ms is 300 ms over, more than Margin, and counts as a
    // hang.
    const std::chrono::microseconds budget{port_.takeBudget() + excusedMicroseconds_.exchange(0)};
    lastBeat_ = now;
    lastBeatTicks_ = now.time_since_epoch().count();

    counters_.raise("max_stall_ms", milliseconds(gap));
    counters_.raise("max_stall_over_worst_case_ms", milliseconds(gap - budget));
    if (gap > budget + Margin) {
        counters_.add("hangs");
        std::fprintf(stderr,
                     "soak: the event loop stalled %lld ms; its link worst case is %lld ms\n",
                     milliseconds(gap), milliseconds(budget));
    }
}

void StallMonitor::watch()
{
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, 1s, [this] { return stopping_; })) {
        const Clock::time_point lastBeat{Clock::duration(lastBeatTicks_.load())};
        // Only looks at the excused time and leaves it for beat() to take. With 500 ms allowed in
        // all, the process ends once the last beat is more than 10750 ms old.
        const std::chrono::microseconds budget{port_.pendingBudget() + excusedMicroseconds_.load()};
        if (Clock::now() - lastBeat > budget + Margin + WatchdogGrace) {
            std::fprintf(stderr, "soak: the event loop has not come back for %lld ms; giving up\n",
                         milliseconds(std::chrono::duration_cast<std::chrono::microseconds>(
                             Clock::now() - lastBeat)));
            // _exit() runs no destructors, so it does not wait for the stuck GUI thread. The
            // supervisor counts the hang from the exit code.
            _exit(HungExitCode);
        }
    }
}
