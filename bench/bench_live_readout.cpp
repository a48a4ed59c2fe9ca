// The cost of the live readout: the GUI thread's CPU time while the main window's own timer
// polls the wire-paced simulator, as a share of one core. Measured tick to tick, so that each
// cycle holds a tick, its repaint and the idle event loop; the median cycle keeps a noisy
// machine's stray costs out. The simulator serves from threads of its own, which are not
// counted. Argument: seconds to poll (30). Ends with one line per figure.

#include "BoxAnswerer.h"
#include "ConnectedWindows.h"
#include "Figures.h"

#include "MainWindow.h"
#include "ZelvoApplication.h"

#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <vector>

namespace {

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void run(QApplication& app, int seconds)
{
    ConnectedWindows windows;
    {
        const BoxAnswerer boxes{[](const QMessageBox&) { return QMessageBox::Ok; }};
        windows.main().ler->click();
        windows.waitUntilIdle();
        if (!boxes.answers().empty() || !windows.session().liveReadoutRunning())
            throw std::runtime_error("Ler failed against a healthy simulator");
    }
    // CPU and wall time at the end of every tick.
    std::vector<double> cpuAt;
    std::vector<double> wallAt;
    const auto start = std::chrono::steady_clock::now();
    QObject::connect(&windows.session(), &DeviceSession::liveRead, &windows.mainWindow(), [&] {
        cpuAt.push_back(threadCpuSeconds());
        wallAt.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    });
    QTimer::singleShot(std::chrono::seconds(seconds), &app, &QCoreApplication::quit);
    app.exec();
    // A failed tick stops the timer and leaves its box open until quit.
    if (!windows.session().liveReadoutRunning() || cpuAt.size() < 3)
        throw std::runtime_error("the live readout stopped against a healthy simulator");

    std::vector<double> cycleCpu;
    std::vector<double> cycleWall;
    for (std::size_t i = 1; i < cpuAt.size(); ++i) {
        cycleCpu.push_back(cpuAt[i] - cpuAt[i - 1]);
        cycleWall.push_back(wallAt[i] - wallAt[i - 1]);
    }
    const double share = median(cycleCpu) / median(cycleWall);
    printFigure({"live_readout_cpu", 100 * share, "% of one core", "< 0.5"});
    printFigure({"live_readout_cpu_per_minute", 60e3 * share, "ms", "-"});
}

} // namespace

int main(int argc, char** argv)
{
    shell::ZelvoApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
    try {
        run(app, seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_live_readout: %s\n", e.what());
        return 1;
    }
    return 0;
}
