#pragma once

#include <QObject>
#include <QString>

#include <memory>

class LiveValueFeed;
class MainWindow;
class ValueLog;

// The value log that the main window's menu offers (Arquivo > Registrar valores…), its note in
// the status line and its failures told. It only listens to the feed: it never talks to the
// module.
class ValueLogTools : public QObject {
public:
    ValueLogTools(LiveValueFeed& feed, MainWindow& main);
    ~ValueLogTools() override;

    ValueLog& log() { return *log_; }

    // Starts the value log in path; false, after a message saying why, when it cannot.
    bool startLog(const QString& path);
    void stopLog();

private:
    void logValuesTriggered();
    void showLogState();
    void logFailed(const QString& reason);

    LiveValueFeed& feed_;
    MainWindow& main_;
    std::unique_ptr<ValueLog> log_;
};
