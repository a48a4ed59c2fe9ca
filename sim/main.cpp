// zelvo-sim: a Zelvo device on a pseudo-terminal, to run the tool without the hardware.
// Prints the port to open ("pts/3") and takes commands on its standard input; see --help.

#include "Console.h"
#include "ConsoleCommand.h"
#include "SimulatedDevice.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/signalfd.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::string_view Usage =
    "usage: zelvo-sim [--no-pacing] [--version X.Y] [--help]\n"
    "  --no-pacing    send replies at once instead of at 19200 baud\n"
    "  --version X.Y  firmware version to report (default 2.7)\n";

struct ProgramOptions {
    bool help = false;
    bool pacing = true;
    sim::FirmwareVersion version;
};

std::optional<ProgramOptions> parseOptions(int argc, char** argv)
{
    ProgramOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == "--help") {
            options.help = true;
        } else if (option == "--no-pacing") {
            options.pacing = false;
        } else if (option == "--version" && i + 1 < argc) {
            const auto version = sim::parseVersion(argv[++i]);
            if (!version)
                return std::nullopt;
            options.version = *version;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

// Signals that end the program arrive on a descriptor, so that the main loop can withdraw the
// port registration on its way out. Blocked before any thread starts, so no thread takes them.
int quitSignals()
{
    sigset_t quit;
    sigemptyset(&quit);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&quit, signal);
    sigprocmask(SIG_BLOCK, &quit, nullptr);
    // A reader of our output that went away must not kill us before we clean up.
    std::signal(SIGPIPE, SIG_IGN);
    return signalfd(-1, &quit, SFD_CLOEXEC);
}

// Serves until a quit signal, the command quit, or the end of the input at a terminal. The end
// of other input (zelvo-sim < /dev/null &) leaves it running.
void converse(sim::Console& console, int signals)
{
    std::string pending;
    bool reading = true;
    for (;;) {
        std::array<pollfd, 2> watch{
            {{signals, POLLIN, 0}, {reading ? STDIN_FILENO : -1, POLLIN, 0}}};
        if (poll(watch.data(), watch.size(), -1) < 0 && errno != EINTR)
            return;
        if (watch[0].revents != 0)
            return;
        if (watch[1].revents == 0)
            continue;
        std::array<char, 256> chunk{};
        const ssize_t got = read(STDIN_FILENO, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (!console.handle(pending) || isatty(STDIN_FILENO))
                return;
            pending.clear();
            reading = false;
            continue;
        }
        pending.append(chunk.data(), std::size_t(got));
        for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
            const std::string line = pending.substr(0, end);
            pending.erase(0, end + 1);
            if (!console.handle(line))
                return;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<ProgramOptions> options = parseOptions(argc, argv);
    if (!options) {
        std::cerr << Usage;
        return 2;
    }
    if (options->help) {
        std::cout << Usage << sim::ConsoleHelp << '\n';
        return 0;
    }
    const int signals = quitSignals();
    if (signals < 0) {
        std::cerr << "zelvo-sim: signalfd: " << std::strerror(errno) << '\n';
        return 1;
    }

    sim::SimulatorOptions simulatorOptions;
    simulatorOptions.pacing = options->pacing;
    sim::SimulatedDevice device(simulatorOptions);
    device.setVersion(options->version);
    sim::Console console(device, std::cout, std::cerr);
    try {
        console.connect();
    } catch (const std::system_error& error) {
        std::cerr << "zelvo-sim: " << error.what() << '\n';
        return 1;
    }
    std::cout << sim::ConsoleHelp << std::endl;
    converse(console, signals);
    console.disconnect();
    return 0;
}
