// Ler and Gravar end to end through the windows against the wire-paced simulator, each over
// the sum of the floors of its exchanges (LinkTiming.h). Ler runs from the click until its
// fields are repainted; Gravar from the press of Yes until the read-back is repainted. Boxes
// are answered from their own first event-loop turn (BoxAnswerer), so no user's time is in
// the figures; the time Qt takes to show and close the "Programação OK" box inside Gravar is
// the tool's own and is counted. Ends with one line per figure.

#include "BoxAnswerer.h"
#include "ConnectedWindows.h"
#include "Figures.h"
#include "LinkTiming.h"

#include "DeviceCommands.h"
#include "MainWindow.h"
#include "WindowForms.h"
#include "ZelvoApplication.h"

#include <QCoreApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

// Ends an operation as the user sees it: the live timer that Ler starts is held so that no
// tick runs into the next measurement, and the posted repaint is carried out.
Clock::time_point shownAt(MainWindow& main)
{
    main.liveTimer()->stop();
    QCoreApplication::processEvents();
    return Clock::now();
}

double timeLer(MainWindow& main, const BoxAnswerer& boxes)
{
    QCoreApplication::processEvents();
    const std::size_t boxesBefore = boxes.answers().size();
    const Clock::time_point clicked = Clock::now();
    main.ui().ler->click();
    const bool read = main.liveTimer()->isActive() && boxes.answers().size() == boxesBefore;
    const Clock::time_point shown = shownAt(main);
    if (!read)
        throw std::runtime_error("Ler failed against a healthy simulator");
    return secondsBetween(clicked, shown);
}

double timeGravar(MainWindow& main, const BoxAnswerer& boxes)
{
    QCoreApplication::processEvents();
    const std::size_t boxesBefore = boxes.answers().size();
    main.ui().gravar->click();
    const Clock::time_point shown = shownAt(main);
    // The confirmation and "Programação OK"; a failed read-back would have added its own.
    const auto& answers = boxes.answers();
    if (answers.size() != boxesBefore + 2 ||
        answers[boxesBefore + 1].caption != QStringLiteral("Gravação"))
        throw std::runtime_error("Gravar failed against a healthy simulator");
    return secondsBetween(answers[boxesBefore].pressedAt, shown);
}

void run(int rounds)
{
    ConnectedWindows windows;
    const BoxAnswerer boxes{[](const QMessageBox&) { return QMessageBox::Yes; }};
    for (int i = 0; i < 3; ++i) { // the first boxes and repaints load fonts and styles
        timeLer(windows.mainWindow(), boxes);
        timeGravar(windows.mainWindow(), boxes);
    }
    std::vector<double> ler;
    std::vector<double> gravar;
    for (int i = 0; i < rounds; ++i) {
        ler.push_back(timeLer(windows.mainWindow(), boxes));
        gravar.push_back(timeGravar(windows.mainWindow(), boxes));
    }

    using linktiming::exchangeFloorSeconds;
    const double lerFloor =
        exchangeFloorSeconds(exchange::SettingsCount, exchange::SettingsCount) +
        exchangeFloorSeconds(exchange::LiveWindowCount, exchange::LiveWindowCount);
    // Gravar reads the device's block before it writes, then reads it back with Ler.
    const double gravarFloor =
        exchangeFloorSeconds(exchange::SettingsCount, exchange::SettingsCount) +
        exchangeFloorSeconds(exchange::SettingsCount, 0) + lerFloor;
    printFigure({"ler_over_floor", median(ler) / lerFloor, "x", "<= 1.10"});
    printFigure({"ler_end_to_end", median(ler) * 1e3, "ms", "-"});
    printFigure({"gravar_over_floor", median(gravar) / gravarFloor, "x", "<= 1.10"});
    printFigure({"gravar_end_to_end", median(gravar) * 1e3, "ms", "-"});
}

} // namespace

int main(int argc, char** argv)
{
    shell::ZelvoApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 25;
    try {
        run(rounds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_operations: %s\n", e.what());
        return 1;
    }
    return 0;
}
