#pragma once

#include "ManualClock.h"
#include "WindowsFixture.h"

#include <QObject>

#include <optional>

// The base of the window tests: the tool's windows on a new unpaced simulator for every test,
// whose device time moves only when the test sets the clock.
class WindowsTest : public QObject {
protected:
    void setUpWindows()
    {
        windows.emplace(clock.simulator());
        windows->setUp();
    }

    void tearDownWindows()
    {
        windows->tearDown();
        windows.reset();
    }

    MainWindow& mainWindow() { return windows->mainWindow(); }
    PortWindow& portWindow() { return windows->portWindow(); }
    ProgrammingDialog& programmingDialog() { return windows->programmingDialog(); }
    ProgressWindow& progressWindow() { return windows->progressWindow(); }
    FrameLink& link() { return windows->link(); }
    Ui::MainWindow& main() { return windows->main(); }
    sim::SimulatedDevice& device() { return windows->device; }

    ManualClock clock;
    std::optional<WindowsFixture> windows;
};
