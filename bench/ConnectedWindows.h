#pragma once

#include "DeviceSession.h"
#include "MainWindowWidgets.h"
#include "SettingsDocument.h"
#include "SimulatedDevice.h"
#include "ToolWindows.h"

#include <optional>

class MainWindow;
class ProgrammingDialog;
class ProgressWindow;

// The tool's four windows, the main one shown, over a device session on its own thread as the
// tool has it, connected through the port window to a wire-paced simulator as an installer
// connects: for the benchmarks that go through the windows. Needs the application object;
// throws std::runtime_error when the device does not answer.
class ConnectedWindows {
public:
    // wallClock stamps the live reads (empty: the system's clock).
    explicit ConnectedWindows(LiveValueFeed::WallClock wallClock = {});
    ~ConnectedWindows();
    ConnectedWindows(const ConnectedWindows&) = delete;
    ConnectedWindows& operator=(const ConnectedWindows&) = delete;

    MainWindow& mainWindow() { return windows_->main(); }
    // The main window's widgets, found by their object names.
    const MainWindowWidgets& main() { return *mainWidgets_; }
    ToolWindows& tools() { return *windows_; }
    ProgrammingDialog& programming();
    ProgressWindow& progress();
    DeviceSession& session() { return session_; }
    // Runs the event loop until the main window waits for the module no more.
    void waitUntilIdle();

    sim::SimulatedDevice device;

private:
    DeviceSession session_;
    SettingsDocument document_;
    std::optional<ToolWindows> windows_;
    std::optional<MainWindowWidgets> mainWidgets_;
};
