#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <memory>

class LiveChartWindow;
class LiveHistory;
class LiveValueFeed;
class MainWindow;
class ReplayWindow;

// What the main window's menu offers on charts: the live chart (Exibir > Gráfico) and the
// replay of a saved value log (Arquivo > Abrir registro…). Both only listen: neither talks to
// the module.
class ChartTools : public QObject {
public:
    ChartTools(LiveValueFeed& feed, MainWindow& main);
    ~ChartTools() override;

    // The live chart's window, made when first asked for.
    LiveChartWindow& chart();
    // Opens the log at path in a replay window of its own, which goes on to read its rows; null,
    // after a message naming the problem, when it is no value log or cannot be opened.
    ReplayWindow* openReplay(const QString& path);
    QList<ReplayWindow*> replays() const;
    // The live values of the last minutes drawn into a picture of size, every value's lane
    // shown, whether the chart's window is open or not; a null picture before any live read.
    QImage recentPicture(QSize size) const;

private:
    void openLogTriggered();
    void showChart();

    MainWindow& main_;
    std::unique_ptr<LiveHistory> history_;
    std::unique_ptr<LiveChartWindow> chart_;
    QList<QPointer<ReplayWindow>> replays_;
};
