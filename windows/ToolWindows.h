#pragma once

// The tool's four windows over one device session and one settings document. Both are created
// at start-up by whoever runs the tool (the program, a test, a benchmark) and outlive the
// windows; every exchange with the module goes through the session, and no window waits for one.
// The windows show the document and put what they learn into it. The main window holds the settings
// fields, the live values and the operation buttons; the port window chooses and opens a port; the
// programming dialog runs the calibrations and follows the learning procedures in the progress
// window. Every live read the session makes goes to one feed, which the live chart and the value
// log follow. No window reaches another window's widgets. Whoever drives the windows from outside
// finds them among the application's windows, and the main window's tools (value log, charts,
// report) among its children.

#include "LiveValueFeed.h"
#include "PortSources.h"

#include <QString>

#include <memory>

class ChartTools;
class DeviceSession;
class SettingsDocument;
class ValueLogTools;
class MainWindow;
class PortWindow;
class ProgrammingDialog;
class ProgressWindow;
class ReportTools;

class ToolWindows {
public:
    // Creates the windows in their fixed order: main, port, programming, progress; wallClock
    // stamps the live reads (empty: the system's clock); the port window lists ports and keeps
    // the last adapter as ports says.
    ToolWindows(DeviceSession& session, SettingsDocument& document,
                LiveValueFeed::WallClock wallClock = {}, PortSources ports = {});
    ~ToolWindows(); // in reverse order
    ToolWindows(const ToolWindows&) = delete;
    ToolWindows& operator=(const ToolWindows&) = delete;

    MainWindow& main() { return *main_; }
    LiveValueFeed& feed() { return feed_; }

    // Opens a file named on the command line: a value log (a name ending in .csv) as Abrir
    // registro does, anything else as a settings file, as Abrir ajustes does.
    void openFile(const QString& path);

private:
    LiveValueFeed feed_;
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<PortWindow> port_;
    std::unique_ptr<ProgrammingDialog> programming_;
    std::unique_ptr<ProgressWindow> progress_;
    std::unique_ptr<ValueLogTools> valueLogTools_;
    std::unique_ptr<ChartTools> chartTools_;
    std::unique_ptr<ReportTools> reportTools_;
};
