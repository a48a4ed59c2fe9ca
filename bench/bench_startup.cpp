// Start-up of the tool against a bare Qt window with as many widgets (bare_window), both
// started the same way and in turn in the same run: the time from process start to the end of
// the first paint pass, and the peak resident set. The paint probe (PaintProbe.cpp), loaded
// into both through the environment, reports when that paint pass is over and ends the
// program, so the tool is measured as built. Figures are medians; their names carry the Qt
// platform (QT_QPA_PLATFORM, offscreen unless set). Argument: rounds (15).

#include "Figures.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int ProbeFd = 3;
constexpr int ReportTimeoutMs = 60'000;

struct Launch {
    double seconds;
    double peakMegabytes;
    long long widgets;
};

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

std::string nameOf(const std::string& variable)
{
    return variable.substr(0, variable.find('='));
}

// This process's environment with the probe loaded and told where to write.
std::vector<std::string> probeEnvironment()
{
    const std::vector<std::string> own = {
        "QT_QPA_GENERIC_PLUGINS=zelvopaintprobe",
        std::string("QT_PLUGIN_PATH=") + ZELVO_PAINT_PROBE_PLUGIN_DIR,
        "ZELVO_PAINT_PROBE_FD=" + std::to_string(ProbeFd),
    };
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        const bool replaced = std::any_of(own.begin(), own.end(), [&](const std::string& o) {
            return nameOf(o) == nameOf(variable);
        });
        if (!replaced)
            environment.push_back(variable);
    }
    environment.insert(environment.end(), own.begin(), own.end());
    return environment;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (std::string& s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// The probe's line: the monotonic time of the paint and the number of widgets.
std::string readReport(int fd)
{
    std::string line;
    char buffer[128];
    for (;;) {
        pollfd watch{fd, POLLIN, 0};
        if (poll(&watch, 1, ReportTimeoutMs) <= 0)
            return line;
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return line;
        line.append(buffer, std::size_t(n));
    }
}

Launch launch(std::vector<std::string> command)
{
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe2 failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report[1], ProbeFd);
    std::vector<std::string> environment = probeEnvironment();
    const std::vector<char*> argv = pointers(command);
    const std::vector<char*> envp = pointers(environment);

    pid_t pid = 0;
    const long long started = monotonicNanoseconds();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    if (spawned != 0) {
        close(report[0]);
        throw std::runtime_error("cannot start " + command[0] + ": " + std::strerror(spawned));
    }
    const std::string line = readReport(report[0]);
    close(report[0]);
    long long paintedAt = 0;
    long long widgets = 0;
    const bool reported = std::sscanf(line.c_str(), "%lld %lld", &paintedAt, &widgets) == 2;
    if (!reported)
        kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (!reported || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(command[0] + " did not paint and exit cleanly");
    return {static_cast<double>(paintedAt - started) * 1e-9,
            static_cast<double>(usage.ru_maxrss) / 1024.0, widgets};
}

void run(int rounds)
{
    const std::string platform = std::getenv("QT_QPA_PLATFORM");
    const std::vector<std::string> tool = {ZELVO_PROGRAM};
    // The first launches fill the page cache; the tool's also tells how many widgets it has.
    const long long widgets = launch(tool).widgets;
    const std::vector<std::string> bare = {ZELVO_BARE_WINDOW, std::to_string(widgets)};
    launch(bare);

    std::vector<double> toolSeconds, toolMegabytes, bareSeconds, bareMegabytes;
    for (int i = 0; i < rounds; ++i) {
        Launch ours, yardstick; // in turn which goes first
        if (i % 2 == 0) {
            ours = launch(tool);
            yardstick = launch(bare);
        } else {
            yardstick = launch(bare);
            ours = launch(tool);
        }
        toolSeconds.push_back(ours.seconds);
        toolMegabytes.push_back(ours.peakMegabytes);
        bareSeconds.push_back(yardstick.seconds);
        bareMegabytes.push_back(yardstick.peakMegabytes);
    }

    const std::string name = "startup_" + platform;
    printFigure({name + "_over_bare", median(toolSeconds) / median(bareSeconds), "x", "<= 1.3"});
    printFigure({name, median(toolSeconds) * 1e3, "ms", "-"});
    printFigure({"bare_" + name, median(bareSeconds) * 1e3, "ms", "-"});
    printFigure({name + "_peak_rss", median(toolMegabytes), "MB", "< 45"});
    printFigure({"bare_" + name + "_peak_rss", median(bareMegabytes), "MB", "-"});
    printFigure({name + "_widgets", static_cast<double>(widgets), "widgets", "-"});
}

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 15;
    try {
        run(rounds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_startup: %s\n", e.what());
        return 1;
    }
    return 0;
}
