#pragma once

// The tool's four windows over one device link. The link is created at start-up by whoever
// runs the tool (the program, a test, a benchmark) and outlives the windows; every exchange
// with the device goes through it, on the GUI thread, blocking until the reply or the
// time-out. The main window holds the settings fields, the live values and the operation
// buttons; the port window chooses and opens a port through the link; the programming dialog
// runs the calibrations and follows the learning procedures in the progress window. No window
// reaches another window's widgets.

#include <memory>

class FrameLink;
class MainWindow;
class PortWindow;
class ProgrammingDialog;
class ProgressWindow;

class ToolWindows {
public:
    // Creates the windows in their fixed order: main, port, programming, progress.
    explicit ToolWindows(FrameLink& link);
    ~ToolWindows(); // in reverse order
    ToolWindows(const ToolWindows&) = delete;
    ToolWindows& operator=(const ToolWindows&) = delete;

    MainWindow& main() { return *main_; }
    PortWindow& port() { return *port_; }
    ProgrammingDialog& programming() { return *programming_; }
    ProgressWindow& progress() { return *progress_; }

private:
    std::unique_ptr<MainWindow> main_;
    std::unique_ptr<PortWindow> port_;
    std::unique_ptr<ProgrammingDialog> programming_;
    std::unique_ptr<ProgressWindow> progress_;
};
