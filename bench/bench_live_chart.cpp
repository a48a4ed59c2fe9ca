// The live chart and the value log: what they add to the live readout's CPU, measured side by
// side with the readout alone in the same run, blocks of each in turn against the wire-paced
// simulator; the chart's own redraw; the heap after ten and after thirty simulated minutes of
// reads; the replay of a 2-hour log (14,400 rows) against drawing the same rows from memory; and
// a log of a million rows: the event loop while it loads, peak memory, a zoom or pan step.
// Argument: seconds of the readout in each of the two states (30). Ends with one line per figure.

#include "BoxAnswerer.h"
#include "ConnectedWindows.h"
#include "Figures.h"

#include "ChartHistory.h"
#include "ChartTools.h"
#include "FoundByClass.h"
#include "LiveChartWindow.h"
#include "LiveHistory.h"
#include "LiveValueFeed.h"
#include "MainWindow.h"
#include "PlotLibrary.h"
#include "ReplayFile.h"
#include "ReplayRows.h"
#include "ReplayWindow.h"
#include "ValueChart.h"
#include "ValueLog.h"
#include "ValueLogFormat.h"
#include "ValueLogTools.h"
#include "ZelvoApplication.h"

#include "EngineModel.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <memory>
#include <numeric>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr auto Block = 5s;
constexpr int TwoHourRows = 14'400;

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double mean(const std::vector<double>& samples)
{
    return std::accumulate(samples.begin(), samples.end(), 0.0) / double(samples.size());
}

double seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

LiveWindowBytes engineWindowAt(std::chrono::milliseconds t)
{
    const sim::EngineBytes bytes = sim::engineBytesAt(t, 1);
    LiveWindowBytes window;
    std::copy_n(bytes.begin(), window.size(), window.begin());
    return window;
}

// The readout's CPU share in each state, from the cycles (tick to tick) of alternating blocks:
// the mean cycle of each state against its mean length, so that the chart's occasional costly
// cycles (the time axis moving on) count in full. The chart holds ten minutes from
// the start: reads stamped in the past fill it first.
void liveCpu(QApplication& app, int perState, const QString& logPath)
{
    qint64 offset = 0;
    ConnectedWindows windows([&offset] { return QDateTime::currentDateTime().addMSecs(offset); });
    for (auto t = 0ms; t < 10min; t += 500ms) {
        offset = (t - 10min).count();
        windows.tools().feed().reportRead(LiveWindow::At67, engineWindowAt(t), 1);
    }
    offset = 0;
    {
        const BoxAnswerer boxes{[](const QMessageBox&) { return QMessageBox::Ok; }};
        windows.main().ler->click();
        windows.waitUntilIdle();
        if (!boxes.answers().empty() || !windows.session().liveReadoutRunning())
            throw std::runtime_error("Ler failed against a healthy simulator");
    }
    auto& charts = mainWindowTool<ChartTools>(windows.mainWindow());
    auto& logs = mainWindowTool<ValueLogTools>(windows.mainWindow());
    bool withChart = false;
    std::vector<double> cycleCpu[2];
    std::vector<double> cycleWall[2];
    double lastCpu = -1;
    auto lastWall = std::chrono::steady_clock::now();
    const auto start = lastWall;
    QObject::connect(&windows.session(), &DeviceSession::liveRead, &windows.mainWindow(), [&] {
        const double cpu = threadCpuSeconds();
        if (lastCpu >= 0) {
            cycleCpu[withChart].push_back(cpu - lastCpu);
            cycleWall[withChart].push_back(seconds(lastWall));
        }
        lastCpu = cpu;
        lastWall = std::chrono::steady_clock::now();
    });
    QTimer blocks;
    QObject::connect(&blocks, &QTimer::timeout, &app, [&] {
        withChart = !withChart;
        lastCpu = -1; // a cycle across the switch belongs to neither state
        if (withChart) {
            charts.chart().show();
            logs.startLog(logPath);
        } else {
            charts.chart().hide();
            logs.stopLog();
        }
        if (seconds(start) >= 2.0 * perState)
            app.quit();
    });
    blocks.start(Block);
    app.exec();
    if (!windows.session().liveReadoutRunning() || cycleCpu[0].size() < 3 || cycleCpu[1].size() < 3)
        throw std::runtime_error("the live readout stopped against a healthy simulator");

    const double alone = mean(cycleCpu[0]) / mean(cycleWall[0]);
    const double with = mean(cycleCpu[1]) / mean(cycleWall[1]);
    printFigure({"live_readout_alone_cpu", 100 * alone, "% of one core", "-"});
    printFigure({"live_readout_chart_log_cpu", 100 * with, "% of one core", "< 0.5"});
    printFigure({"live_chart_log_added_cpu", 100 * (with - alone), "% of one core", "-"});
}

// One update of a shown live chart holding ten minutes, a read added and painted; and drawing
// those ten minutes anew, as when the chart is opened or resumed.
void chartUpdate()
{
    qint64 now = QDateTime::currentMSecsSinceEpoch();
    LiveValueFeed feed([&now] { return QDateTime::fromMSecsSinceEpoch(now); });
    LiveHistory history(feed);
    LiveChartWindow window(history);
    window.show();
    std::vector<double> update;
    for (auto t = 0ms; t < 15min; t += 500ms) {
        now += 500;
        const double before = threadCpuSeconds();
        feed.reportRead(LiveWindow::At67, engineWindowAt(t), 1);
        QCoreApplication::processEvents();
        if (t >= 10min)
            update.push_back(threadCpuSeconds() - before);
    }
    // The mean: every 60th read also moves the time axis, which draws everything again.
    printFigure({"live_chart_update", 1e3 * mean(update), "ms CPU per read", "<= Qt Charts 0.73"});

    std::vector<double> whole;
    for (int i = 0; i < 5; ++i) {
        const double before = threadCpuSeconds();
        window.chart().draw(window.history());
        QCoreApplication::processEvents();
        whole.push_back(threadCpuSeconds() - before);
    }
    printFigure({"live_chart_draw_ten_minutes", 1e3 * median(whole), "ms CPU", "<= Qt Charts 43"});
}

// The heap in use after ten minutes of reads at 2 Hz into the shown chart and the log, and
// how much it grew over the twenty minutes after.
void memoryBound(const QString& logPath)
{
    qint64 now = QDateTime::currentMSecsSinceEpoch();
    LiveValueFeed feed([&now] { return QDateTime::fromMSecsSinceEpoch(now); });
    LiveHistory history(feed);
    LiveChartWindow chart(history);
    chart.show();
    ValueLog log(feed);
    if (log.start(logPath))
        throw std::runtime_error("cannot write the log");
    const auto poll = [&](std::chrono::minutes minutes, std::chrono::milliseconds from) {
        for (auto t = from; t < from + minutes; t += 500ms) {
            now += 500;
            feed.reportRead(LiveWindow::At67, engineWindowAt(t), 1);
            // What the event loop does between two reads, deferred deletions included.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return static_cast<double>(mallinfo2().uordblks);
    };
    const double at10 = poll(10min, 0ms);
    const double at30 = poll(20min, 10min);
    printFigure({"live_chart_heap_at_10_min", at10 / 1024, "KiB in use", "-"});
    printFigure({"live_chart_heap_growth_10_to_30_min", (at30 - at10) / 1024, "KiB", "~ 0"});
}

// A log of count reads at 67 every 500 ms, written a row at a time.
QString writeLog(const QString& path, int count)
{
    const QDateTime start = QDateTime::currentDateTime();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the replay log");
    file.write((valueLogHeader() + u'\n').toUtf8());
    for (int i = 0; i < count; ++i) {
        const auto t = std::chrono::milliseconds(500 * i);
        file.write((valueLogRow({start.addMSecs(t.count()), LiveWindow::At67, engineWindowAt(t), 1},
                                start) +
                    u'\n')
                       .toUtf8());
    }
    return path;
}

// A replay window on path, its rows read; the longest the event loop went without turning
// meanwhile, in ms.
double openReplay(const QString& path, std::unique_ptr<ReplayWindow>& window)
{
    window.reset(new ReplayWindow(path, std::get<OpenedLog>(openValueLog(path))));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    QElapsedTimer turn;
    turn.start();
    double longest = 0;
    while (!window->loaded()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        longest = std::max(longest, double(turn.nsecsElapsed()) * 1e-6);
        turn.start();
    }
    window->repaint();
    return longest;
}

double peakRssMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024;
}

// A 2-hour log (14,400 rows) opened, read and drawn, against drawing its rows from memory;
// medians of a few runs each.
void replayTwoHours(const QString& path)
{
    std::vector<double> fromFile;
    std::vector<double> fromMemory;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<ReplayWindow> window;
        openReplay(path, window);
        fromFile.push_back(double(timer.nsecsElapsed()) * 1e-6);

        const ReplayRows& rows = window->rows();
        timer.start();
        ValueChart memory;
        memory.resize(1040, 560);
        memory.show();
        memory.showTimes(rows.firstMsecs(), rows.lastMsecs());
        for (const LiveValue value : AllLiveValues)
            memory.setLine(value,
                           rows.points(value, rows.firstMsecs(), rows.lastMsecs(), memory.width()));
        memory.findChild<QCustomPlot*>()->replot();
        memory.repaint();
        fromMemory.push_back(double(timer.nsecsElapsed()) * 1e-6);
    }
    printFigure({"replay_2h_open_and_draw", median(fromFile), "ms", "< 1000"});
    printFigure({"replay_2h_from_memory", median(fromMemory), "ms", "-"});
    printFigure({"replay_2h_over_memory", median(fromFile) / median(fromMemory), "x", "-"});
}

// A log of a million rows (some 95 MB): the event loop's longest pause while it loads, the
// process's peak memory, and one zoom or pan step, drawn, as a median.
void replayMillionRows(const QString& path)
{
    std::unique_ptr<ReplayWindow> window;
    const double away = openReplay(path, window);
    printFigure({"replay_1m_event_loop_longest_pause", away, "ms", "< 50"});
    printFigure({"replay_1m_peak_rss", peakRssMiB(), "MiB", "< 300"});
    ValueChart& chart = window->chart();
    std::vector<double> steps;
    const QPoint middle = chart.rect().center();
    for (int step = 0; step < 40; ++step) {
        QElapsedTimer timer;
        timer.start();
        if (step % 2 == 0) {
            QWheelEvent wheel(middle, chart.mapToGlobal(middle), {}, {0, step < 20 ? 120 : -120},
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&chart, &wheel);
        } else {
            const qint64 span = chart.timeTo() - chart.timeFrom();
            chart.showTimes(chart.timeFrom() + span / 10, chart.timeTo() + span / 10);
        }
        chart.findChild<QCustomPlot*>()->replot();
        chart.repaint();
        steps.push_back(double(timer.nsecsElapsed()) * 1e-6);
    }
    printFigure({"replay_1m_zoom_or_pan_step", median(steps), "ms", "< 16"});
    printFigure(
        {"replay_1m_slowest_step", *std::max_element(steps.begin(), steps.end()), "ms", "-"});
}

} // namespace

int main(int argc, char** argv)
{
    shell::ZelvoApplication app(argc, argv);
    const int perState = argc > 1 ? std::atoi(argv[1]) : 30;
    try {
        const QTemporaryDir folder;
        // First, while the process's peak memory is still its own.
        replayMillionRows(writeLog(folder.filePath(QStringLiteral("million.csv")), 1'000'000));
        chartUpdate();
        memoryBound(folder.filePath(QStringLiteral("memory.csv")));
        replayTwoHours(writeLog(folder.filePath(QStringLiteral("two-hours.csv")), TwoHourRows));
        liveCpu(app, perState, folder.filePath(QStringLiteral("live.csv")));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_live_chart: %s\n", e.what());
        return 1;
    }
    return 0;
}
