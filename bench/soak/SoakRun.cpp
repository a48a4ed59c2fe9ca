/*
 * Builds one soak process on the stack, from the application and the simulated device to the
 * session and the windows, and then runs the event loop in which the random user works. The audit
 * and the stall monitor write into the same counters, and the report callback sends a snapshot of
 * them down the descriptor. Each object refers to ones built before it, so the order of
 * construction matters.
 */
#include "SoakRun.h"

#include "BudgetedPort.h"
#include "RandomUser.h"
#include "SettingsOracle.h"
#include "SoakCounters.h"
#include "StallMonitor.h"
#include "StepAudit.h"

#include "DeviceSession.h"
#include "Executors.h"
#include "MainWindow.h"
#include "SettingsDocument.h"
#include "ToolWindows.h"
#include "ZelvoApplication.h"

#include <string>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

QtMessageHandler defaultMessages = nullptr;

// The offscreen platform warns at every dialog it shows; nothing else is dropped.
void withoutSizeHintWarnings(QtMsgType type, const QMessageLogContext& context,
                             const QString& message)
{
    if (message != QLatin1String("This plugin does not support propagateSizeHints()"))
        defaultMessages(type, context, message);
}

void writeLine(int fd, std::string line)
{
    line += '\n';
    // write() may take only part of the line, so the loop goes on with the rest. On an error it
    // gives up, and the line lacks its newline, which the supervisor needs to count it.
    for (std::size_t written = 0; written < line.size();) {
        const ssize_t n = write(fd, line.data() + written, line.size() - written);
        if (n <= 0)
            return;
        written += std::size_t(n);
    }
}

} // namespace

void runSoak(std::chrono::milliseconds duration, std::uint32_t seed, int reportFd)
{
    defaultMessages = qInstallMessageHandler(withoutSizeHintWarnings);
    int argc = 1;
    char name[] = "zelvo-soak";
    char* argv[] = {name, nullptr};
    shell::ZelvoApplication app(argc, argv);

    sim::SimulatorOptions options;
    options.engineSeed = seed;
    options.learning = {4s, 6s}; // so that the user sees procedures complete, not only cancels
    sim::SimulatedDevice device(options);
    device.start();
    auto port = std::make_unique<BudgetedPort>(makeSystemSerialPort());
    // The pointer is handed over below, so the monitor and the report reach the port through this
    // reference.
    BudgetedPort& watched = *port;
    // Inline: the random user's moves expect each click's exchanges done when it returns.
    DeviceSession session(makeExecutor(Executor::Inline, std::move(port)),
                          SessionPacing::standard());
    SettingsDocument document;
    ToolWindows windows(session, document);
    windows.main().show();
    windows.main().activateWindow();

    const auto started = std::chrono::steady_clock::now();
    SoakCounters counters;
    SettingsOracle oracle(device.settings());
    StepAudit audit(device, document, oracle, counters);
    // The port's own counts go into a copy. Added to counters itself they would pile up with each
    // report: 10 exchanges and then 15 would read 25.
    const auto report = [&] {
        SoakCounters line = counters;
        line.add("exchanges", static_cast<std::int64_t>(watched.exchanges()));
        line.add("requests", static_cast<std::int64_t>(watched.requests()));
        writeLine(reportFd, line.toLine());
    };
    {
        // The inner scope ends the user first and then the monitor, whose thread is joined while
        // the port it reads still exists.
        StallMonitor monitor(watched, counters);
        const RandomUser user(windows, document, device, oracle, audit, monitor, seed,
                              started + duration, report);
        app.exec();
    }
}
