/*
 * Runs the soak as a chain of forked children, one at a time, each reporting through its own pipe.
 * The parent reads until the pipe closes or the time is up, reaps the child, merges its last whole
 * line and then classes how it ended. The next child gets the time that remains and the next seed,
 * until less than ShortestRun is left.
 */
#include "Supervisor.h"

#include "StallMonitor.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// A child still running this long after the soak's end is killed and counted as hung; its own
// watchdog normally ends it much sooner.
constexpr auto KillAfter = 3min;
// Not worth a new process.
constexpr auto ShortestRun = 2s;
// Must differ from 0 and from StallMonitor::HungExitCode, since the exit code tells the parent how
// the child ended.
constexpr int ChildFailed = 2;

// Leaves through _exit() on both paths, so the child neither returns into the supervisor's loop
// nor runs the exit handlers it inherited.
[[noreturn]] void runChild(const SoakChild& run, std::chrono::milliseconds duration,
                           std::uint32_t seed, int fd)
{
    try {
        run(duration, seed, fd);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soak: %s\n", e.what());
        _exit(ChildFailed);
    }
    _exit(0);
}

// Reads the child's lines until it closes its end, or kills it at killAt; returns the last
// whole line and whether it had to be killed.
std::pair<std::string, bool> lastLine(int fd, pid_t child, Clock::time_point killAt)
{
    std::string pending;
    std::string last;
    char buffer[4096];
    for (;;) {
        // Worked out anew on each pass, so that a child that keeps reporting cannot put off its
        // end.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(killAt - Clock::now());
        pollfd watch{fd, POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&watch, 1, static_cast<int>(left.count())) : 0;
        if (ready == 0) {
            kill(child, SIGKILL);
            return {last, true};
        }
        // A failed poll() is treated like a failed read(), so an interruption of either one starts
        // the loop again.
        const ssize_t n = ready < 0 ? -1 : read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {last, false};
        pending.append(buffer, std::size_t(n));
        // One read may bring several lines or part of one. From "a=1", newline, "a=2", newline,
        // "a=" the result is "a=2", and the rest waits for more.
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            last = pending.substr(0, end);
            pending.erase(0, end + 1);
        }
    }
}

} // namespace

SoakCounters superviseSoak(std::chrono::milliseconds duration, std::uint32_t seed,
                           const SoakChild& run)
{
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + duration;
    SoakCounters totals;
    for (std::uint32_t round = 0; end - Clock::now() >= ShortestRun; ++round) {
        const auto remaining =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        int report[2];
        if (pipe(report) != 0)
            throw std::runtime_error("pipe failed");
        // Text still buffered at the fork would exist in both processes and could be printed
        // twice.
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0)
            throw std::runtime_error("fork failed");
        if (child == 0) {
            close(report[0]);
            runChild(run, remaining, seed + round, report[1]);
        }
        // While the parent held this end open, read() would not see the end of the pipe after the
        // child's death, and each round would last until the kill.
        close(report[1]);
        const auto [line, killed] = lastLine(report[0], child, end + KillAfter);
        close(report[0]);
        int status = 0;
        waitpid(child, &status, 0);
        // A crashed or hung child still adds what it last reported; an empty line adds nothing.
        totals.merge(SoakCounters::fromLine(line));
        // Tested before the signal, because a child killed by the supervisor has also died of a
        // signal and would count as a crash.
        if (killed || (WIFEXITED(status) && WEXITSTATUS(status) == StallMonitor::HungExitCode)) {
            totals.add("hangs");
        } else if (WIFSIGNALED(status)) {
            std::fprintf(stderr, "soak: the tool died of signal %d (%s)\n", WTERMSIG(status),
                         strsignal(WTERMSIG(status)));
            totals.add("crashes");
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            totals.add("soak_errors");
        }
    }
    totals.add("wall_ms",
               std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    return totals;
}
