// The progress window's longest event-loop freeze while the device stays silent during a MAP
// learning: its exchanges run on the session's thread, so the window answers the user however
// long the device is gone. The
// learning is started through Programar against the wire-paced simulator, which then goes
// silent; a precise probe timer notes the gaps between its ticks until Cancel, asked and
// confirmed, has closed the window (its abort goes unanswered too). Argument: seconds of
// silence (15). Ends with one line per figure.

#include "BoxAnswerer.h"
#include "ConnectedWindows.h"
#include "Figures.h"
#include "FreezeProbe.h"

#include "MainWindow.h"
#include "ProgrammingDialog.h"
#include "ProgrammingDialogWidgets.h"
#include "ProgressWindow.h"
#include "ProgressWindowWidgets.h"
#include "ZelvoApplication.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

using namespace std::chrono_literals;

void run(int silentSeconds)
{
    ConnectedWindows windows;
    const BoxAnswerer boxes{[](const QMessageBox&) { return QMessageBox::Yes; }};
    FreezeProbe probe;
    const ProgressWindowWidgets progress(windows.progress());
    const ProgrammingDialogWidgets programming(windows.programming());
    bool silenceShown = false;

    // The user's moves, from a timer that also ticks inside the dialogs' modal loops. Each
    // move that opens a modal loop is posted, so that the driver itself is never held in it.
    enum class Stage { Dialog, Polling, Silent, Cancelled } stage = Stage::Dialog;
    QElapsedTimer inStage;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        switch (stage) {
        case Stage::Dialog:
            if (!windows.programming().isVisible())
                return;
            programming.prog_type_item3->click(); // Programar MAP
            QTimer::singleShot(0, programming.button_OK, &QPushButton::click);
            stage = Stage::Polling;
            inStage.start();
            return;
        case Stage::Polling:
            if (!windows.progress().isVisible() || inStage.elapsed() < 1500)
                return;
            windows.device.setFault({sim::Fault::Kind::Silent});
            probe.measure(true);
            stage = Stage::Silent;
            inStage.start();
            return;
        case Stage::Silent:
            if (inStage.elapsed() < silentSeconds * 1000)
                return;
            silenceShown = progress.sem_comunicacao->isVisible();
            QTimer::singleShot(0, progress.button_Cancel, &QPushButton::click);
            stage = Stage::Cancelled;
            return;
        case Stage::Cancelled:
            return;
        }
    });
    driver.start(50ms);

    windows.main().prog->click(); // returns once the dialog has closed
    windows.waitUntilIdle();
    probe.measure(false);
    driver.stop();
    windows.session().stopLiveReadout();
    if (stage != Stage::Cancelled)
        throw std::runtime_error("the learning was not started and cancelled");
    if (!silenceShown)
        throw std::runtime_error("the progress window did not say the device is silent");

    printFigure(
        {"ui_longest_freeze_silent_device", static_cast<double>(probe.longestMs()), "ms", "<= 50"});
}

} // namespace

int main(int argc, char** argv)
{
    shell::ZelvoApplication app(argc, argv);
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 15;
    try {
        run(seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_silent_device: %s\n", e.what());
        return 1;
    }
    return 0;
}
