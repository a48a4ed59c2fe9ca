// The cost of the live readout: the GUI thread's CPU time while the main window's own timer
// polls the wire-paced simulator, repaints included, as a share of one core. The simulator
// serves from threads of its own, which are not counted. Argument: seconds to poll (30).
// Ends with one line per figure.

#include "BoxAnswerer.h"
#include "ConnectedWindows.h"
#include "Figures.h"

#include "Principal.h"
#include "WindowForms.h"
#include "ZelvoApplication.h"

#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>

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
        if (!boxes.answers().empty() || !MainForm->timerRead()->isActive())
            throw std::runtime_error("Ler failed against a healthy simulator");
    }
    std::size_t ticks = 0;
    QObject::connect(MainForm->timerRead(), &QTimer::timeout, MainForm, [&ticks] { ++ticks; });

    const double cpuBefore = threadCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    QTimer::singleShot(std::chrono::seconds(seconds), &app, &QCoreApplication::quit);
    app.exec();
    const double cpu = threadCpuSeconds() - cpuBefore;
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    // A failed tick stops the timer and leaves its box open until quit.
    if (!MainForm->timerRead()->isActive() || ticks == 0)
        throw std::runtime_error("the live readout stopped against a healthy simulator");

    printFigure({"live_readout_cpu", 100 * cpu / wall, "% of one core", "< 0.5"});
    printFigure({"live_readout_cpu_per_tick", 1e6 * cpu / static_cast<double>(ticks), "us", "-"});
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
