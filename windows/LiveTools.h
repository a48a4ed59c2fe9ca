#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class LiveChartWindow;
class LiveHistory;
class LiveValueFeed;
class MainWindow;
class ReplayWindow;
class ValueLog;

// What the main window's menu offers on the live values: the live chart (Exibir > Gráfico),
// the value log (Arquivo > Registrar valores…, its note in the status line) and the replay of
// a saved log (Arquivo > Abrir registro…). All of it only listens to the feed: none of it
// talks to the device.
class LiveTools : public QObject {
public:
    LiveTools(LiveValueFeed& feed, MainWindow& main);
    ~LiveTools() override;

    // The live chart's window, made when first asked for.
    LiveChartWindow& chart();
    ValueLog& log() { return *log_; }

    // Starts the value log in path; false, after a message saying why, when it cannot.
    bool startLog(const QString& path);
    void stopLog();
    // Opens the log at path in a replay window of its own; null, after a message naming the
    // problem, when it cannot.
    ReplayWindow* openReplay(const QString& path);
    QList<ReplayWindow*> replays() const;

private:
    void logValuesTriggered();
    void openLogTriggered();
    void showChart();
    void showLogState();
    void logFailed(const QString& reason);

    LiveValueFeed& feed_;
    MainWindow& main_;
    std::unique_ptr<ValueLog> log_;
    std::unique_ptr<LiveHistory> history_;
    std::unique_ptr<LiveChartWindow> chart_;
    QList<QPointer<ReplayWindow>> replays_;
};
