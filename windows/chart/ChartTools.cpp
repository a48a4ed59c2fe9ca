/*
 * Serves the main window's chart and replay actions and draws the recent values into a picture.
 * One history listens to the feed from the start, so the live chart, made on first demand, and the
 * picture both find the samples gathered until then. Replay windows are independent of that
 * history and are tracked through guarded pointers, since each may close at any time.
 */
#include "ChartTools.h"

#include "LiveChartWindow.h"
#include "LiveHistory.h"
#include "MainWindow.h"
#include "ReplayFile.h"
#include "ReplayWindow.h"
#include "ValueChart.h"
#include "ValueLog.h"

#include "GuardedConnect.h"
#include "MessageBox.h"

#include <QAction>
#include <QFileDialog>
#include <QStandardPaths>

ChartTools::ChartTools(LiveValueFeed& feed, MainWindow& main)
    : main_(main), history_(std::make_unique<LiveHistory>(feed))
{
    using shell::connectHandler;
    const MainMenu& menu = main.menu();
    connectHandler(menu.openLog, &QAction::triggered, this, &ChartTools::openLogTriggered);
    connectHandler(menu.chart, &QAction::triggered, this, &ChartTools::showChart);
}

ChartTools::~ChartTools()
{
    // Replay windows have no parent to delete them. One already closed and deleted has left a null
    // pointer here, and deleting null does nothing.
    for (const QPointer<ReplayWindow>& replay : std::as_const(replays_))
        delete replay.data();
}

LiveChartWindow& ChartTools::chart()
{
    // Closing this window only hides it, so the same one is shown again later. It refers to
    // history_, which must stay declared before chart_ to be destroyed after it.
    if (!chart_)
        chart_ = std::make_unique<LiveChartWindow>(*history_);
    return *chart_;
}

ReplayWindow* ChartTools::openReplay(const QString& path)
{
    std::variant<OpenedLog, QString> opened = openValueLog(path);
    if (const QString* problem = std::get_if<QString>(&opened)) {
        shell::showMessage(*problem, QStringLiteral("Abrir registro"));
        return nullptr;
    }
    // The window deletes itself when closed; the list only watches it.
    auto* replay = new ReplayWindow(path, std::move(std::get<OpenedLog>(opened)));
    // Forgets the windows closed since the last opening, so the list does not grow with every
    // replay.
    replays_.removeAll(nullptr);
    replays_.append(replay);
    replay->show();
    return replay;
}

QList<ReplayWindow*> ChartTools::replays() const
{
    QList<ReplayWindow*> open;
    for (const QPointer<ReplayWindow>& replay : replays_) {
        if (replay)
            open.append(replay.data());
    }
    return open;
}

QImage ChartTools::recentPicture(QSize size) const
{
    const ChartHistory& samples = history_->samples();
    if (samples.empty())
        return {};
    // The history's span at most, a minute at least, so that a few reads still draw a line.
    using std::chrono::milliseconds;
    const qint64 to = samples.lastMsecs();
    // With a first read 20 s before the newest, the inner maximum gives 20 s back and the minimum
    // widens it to 60 s; with hours of samples the span sets the limit.
    const qint64 from =
        std::min(std::max(samples.firstMsecs(), to - milliseconds(LiveHistory::Span).count()),
                 to - milliseconds(std::chrono::minutes(1)).count());
    // A chart of its own, so the picture depends neither on the live window's pause nor on its
    // hidden values.
    ValueChart chart;
    chart.draw(samples);
    chart.showTimes(from, to);
    // Twice as many pixels, so that the picture stays sharp when printed.
    return chart.toPixmap(size.width(), size.height(), 2.0).toImage();
}

void ChartTools::openLogTriggered()
{
    const QString path = QFileDialog::getOpenFileName(
        &main_, QStringLiteral("Abrir registro"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), ValueLogFileFilter);
    if (!path.isEmpty())
        openReplay(path);
}

void ChartTools::showChart()
{
    // Showing a window that is already open does not bring it forward, hence the two calls after
    // it. The call to chart() also ensures that chart_ is set for them.
    chart().show();
    chart_->raise();
    chart_->activateWindow();
}
