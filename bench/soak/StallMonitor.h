#pragma once

#include <QObject>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class BudgetedPort;
class SoakCounters;

// Watches the GUI thread for stalls. A precise heartbeat notes the time since the previous
// beat; a gap longer than the time-out budget of the port calls made in it (the link's worst
// case for those exchanges) plus Margin for the tool's own work counts as a hang. A watchdog
// thread ends the process with HungExitCode when the loop has not come back long after that,
// so that a call that never returns is reported rather than waited for.
class StallMonitor : public QObject {
public:
    static constexpr std::chrono::milliseconds Margin{250};
    static constexpr int HungExitCode = 86;

    StallMonitor(BudgetedPort& port, SoakCounters& counters);
    ~StallMonitor() override;

    // Runs work of the soak's own on the GUI thread (the simulator waits up to 100 ms for the
    // tool to read its line before it hangs up); its time is no stall of the tool's.
    void runExcused(const std::function<void()>& work);

private:
    using Clock = std::chrono::steady_clock;

    void beat();
    void watch();

    BudgetedPort& port_;
    SoakCounters& counters_;
    QTimer heartbeat_;
    Clock::time_point lastBeat_;
    std::atomic<Clock::rep> lastBeatTicks_;
    std::atomic<std::int64_t> excusedMicroseconds_{0};

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread watchdog_;
};
