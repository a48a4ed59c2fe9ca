#pragma once

#include "ManualClock.h"
#include "WindowsFixture.h"

#include <QDateTime>
#include <QObject>
#include <QTimeZone>

#include <optional>

// The base of the window tests: the tool's windows on a new unpaced simulator for every test,
// whose device time moves only when the test sets the clock. The live reads are stamped with
// the same time, counted from WallEpoch, and the session's jobs time the module by it.
class WindowsTest : public QObject {
public:
    inline static const QDateTime WallEpoch{QDate(2026, 12, 16), QTime(14, 0),
                                            QTimeZone(-3 * 3600)};

protected:
    void setUpWindows(Executor executor = Executor::Inline,
                      LinkTiming linkTiming = shortLinkTiming())
    {
        windows.emplace(clock.simulator());
        windows->executor = executor;
        windows->linkTiming = linkTiming;
        windows->wallClock = [this] { return WallEpoch.addMSecs(clock.clock()().count()); };
        windows->sessionClock = clock.steady();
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
    DeviceSession& session() { return windows->session(); }
    SettingsDocument& document() { return windows->document(); }
    bool readoutRunning() { return session().liveReadoutRunning(); }
    MainWindowWidgets& main() { return windows->main(); }
    PortWindowWidgets& portForm() { return windows->portForm(); }
    ProgrammingDialogWidgets& programmingForm() { return windows->programmingForm(); }
    ProgressWindowWidgets& progressForm() { return windows->progressForm(); }
    ManualTicks& pollTicks() { return windows->pollTicks(); }
    sim::SimulatedDevice& device() { return windows->device; }

    ManualClock clock;
    std::optional<WindowsFixture> windows;
};
