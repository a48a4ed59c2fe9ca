// Ler and Gravar end to end through the windows against the wire-paced simulator, each over
// the sum of the floors of its exchanges (ExchangeLimits.h). Ler runs from the click until its
// fields are repainted; Gravar from the press of Yes until the read-back is repainted. Boxes
// are answered from their own first event-loop turn (BoxAnswerer), so no user's time is in
// the figures; the time Qt takes to show and close the "Programação OK" box inside Gravar is
// the tool's own and is counted. Then Ler with 50,000 files in the backup folder against Ler
// with 5: every Ler compares its read with the newest backup. The backups go to a data folder
// of the run's own. Ends with one line per figure.

#include "BoxAnswerer.h"
#include "ConnectedWindows.h"
#include "ExchangeLimits.h"
#include "Figures.h"

#include "BackupStore.h"
#include "DeviceCommands.h"
#include "MainWindow.h"
#include "ZelvoApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

// Ends an operation as the user sees it: once the window waits no more, the live readout that
// Ler starts is held so that no tick runs into the next measurement, and the posted repaint is
// carried out.
Clock::time_point shownAt(ConnectedWindows& windows)
{
    windows.waitUntilIdle();
    windows.session().stopLiveReadout();
    QCoreApplication::processEvents();
    return Clock::now();
}

double timeLer(ConnectedWindows& windows, const BoxAnswerer& boxes)
{
    QCoreApplication::processEvents();
    const std::size_t boxesBefore = boxes.answers().size();
    const Clock::time_point clicked = Clock::now();
    windows.main().ler->click();
    windows.waitUntilIdle();
    const bool read =
        windows.session().liveReadoutRunning() && boxes.answers().size() == boxesBefore;
    const Clock::time_point shown = shownAt(windows);
    if (!read)
        throw std::runtime_error("Ler failed against a healthy simulator");
    return secondsBetween(clicked, shown);
}

double timeGravar(ConnectedWindows& windows, const BoxAnswerer& boxes)
{
    QCoreApplication::processEvents();
    const std::size_t boxesBefore = boxes.answers().size();
    windows.main().gravar->click();
    const Clock::time_point shown = shownAt(windows);
    // The confirmation and "Programação OK"; a failed or different read-back shows its own box
    // instead.
    const auto& answers = boxes.answers();
    if (answers.size() != boxesBefore + 2 ||
        answers[boxesBefore + 1].caption != QStringLiteral("Gravação"))
        throw std::runtime_error("Gravar failed against a healthy simulator");
    return secondsBetween(answers[boxesBefore].pressedAt, shown);
}

// Fills the backup folder up to count backups with older copies of its newest one.
void fillBackups(int count)
{
    const QDir folder(BackupStore::defaultFolder());
    const QStringList present = BackupStore(folder.path()).backups();
    QFile newest(folder.filePath(present.isEmpty() ? QString() : present.back()));
    if (!newest.open(QIODevice::ReadOnly))
        throw std::runtime_error("no backup after Ler");
    const QByteArray bytes = newest.readAll();
    for (auto i = present.size(); i < count; ++i) {
        QFile older(folder.filePath(QStringLiteral("2020-01-01_00-00-00_v2.7_%1.zelvo").arg(i)));
        if (!older.open(QIODevice::WriteOnly) || older.write(bytes) != bytes.size())
            throw std::runtime_error("cannot fill the backup folder");
    }
}

// Ler with 5 backups, then with 50,000. The first Ler after the folder changed is left out of
// the medians: it may list the folder, which a Ler must do only once.
void lerWithManyBackups(ConnectedWindows& windows, const BoxAnswerer& boxes, int rounds)
{
    const auto medianLer = [&] {
        std::vector<double> samples;
        for (int i = 0; i < rounds; ++i)
            samples.push_back(timeLer(windows, boxes));
        return median(samples);
    };
    fillBackups(5);
    timeLer(windows, boxes);
    const double few = medianLer();
    fillBackups(50000);
    const double first = timeLer(windows, boxes);
    const double many = medianLer();
    printFigure({"ler_50000_backups_over_5", many / few, "x", "<= 1.10"});
    printFigure({"ler_with_5_backups", few * 1e3, "ms", "-"});
    printFigure({"ler_with_50000_backups", many * 1e3, "ms", "-"});
    printFigure({"ler_first_after_50000_backups", first * 1e3, "ms", "-"});
}

void run(int rounds)
{
    ConnectedWindows windows;
    const BoxAnswerer boxes{[](const QMessageBox&) { return QMessageBox::Yes; }};
    for (int i = 0; i < 3; ++i) { // the first boxes and repaints load fonts and styles
        timeLer(windows, boxes);
        timeGravar(windows, boxes);
    }
    std::vector<double> ler;
    std::vector<double> gravar;
    for (int i = 0; i < rounds; ++i) {
        ler.push_back(timeLer(windows, boxes));
        gravar.push_back(timeGravar(windows, boxes));
    }

    using exchangelimits::exchangeFloorSeconds;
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

    lerWithManyBackups(windows, boxes, rounds);
}

} // namespace

int main(int argc, char** argv)
{
    // Never the user's own backup folder, which the run fills with 50,000 files.
    const QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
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
