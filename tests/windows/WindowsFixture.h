#pragma once

// The tool's four windows on a fresh simulator, and the moves a user makes on them.

#include "ChartTools.h"
#include "DeviceSession.h"
#include "Executors.h"
#include "FoundByClass.h"
#include "MainWindow.h"
#include "MainWindowWidgets.h"
#include "ManualTicks.h"
#include "ModalScript.h"
#include "PortWindow.h"
#include "PortWindowWidgets.h"
#include "ProgrammingDialog.h"
#include "ProgrammingDialogWidgets.h"
#include "ProgressWindow.h"
#include "ProgressWindowWidgets.h"
#include "ReportTools.h"
#include "SerialPort.h"
#include "SettingsDocument.h"
#include "SimulatedDevice.h"
#include "StatusLight.h"
#include "ToolWindows.h"
#include "ValueLogTools.h"

#include "ShellTest.h"

#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <optional>

inline sim::SimulatorOptions unpacedSimulator()
{
    sim::SimulatorOptions options;
    options.pacing = false;
    return options;
}

class WindowsFixture {
public:
    explicit WindowsFixture(sim::SimulatorOptions options = unpacedSimulator())
        : device(std::move(options))
    {
    }

    // The simulator started and the windows on the system's serial port, as the tool starts.
    void setUp()
    {
        device.start();
        open(makeSystemSerialPort());
    }

    // The windows over a session on port, the main one shown; the simulator is left as it is.
    // Inline, each request runs to its end before the call returns, so a click's flow has
    // ended when the click returns; the live readout and the learning's poll tick only when the
    // test ticks them.
    void open(std::unique_ptr<SerialPort> port)
    {
        session_.emplace(makeExecutor(executor, std::move(port), linkTiming),
                         pacing_.give(sessionClock));
        document_.emplace();
        windows_.emplace(*session_, *document_, wallClock, ports);
        forms_.emplace(*windows_);
        mainWindow().show();
        mainWindow().activateWindow();
    }

    // Destroys the windows, then the session, which closes the port.
    void closeWindows()
    {
        forms_.reset();
        windows_.reset();
        document_.reset();
        session_.reset();
    }

    void tearDown()
    {
        closeWindows();
        device.stop();
    }

    MainWindow& mainWindow() { return windows_->main(); }
    PortWindow& portWindow() { return toolWindow<PortWindow>(); }
    ProgrammingDialog& programmingDialog() { return toolWindow<ProgrammingDialog>(); }
    ProgressWindow& progressWindow() { return toolWindow<ProgressWindow>(); }
    ValueLogTools& valueLogTools() { return mainWindowTool<ValueLogTools>(mainWindow()); }
    ChartTools& chartTools() { return mainWindowTool<ChartTools>(mainWindow()); }
    ReportTools& reportTools() { return mainWindowTool<ReportTools>(mainWindow()); }
    void openFile(const QString& path) { windows_->openFile(path); }
    LiveValueFeed& feed() { return windows_->feed(); }
    DeviceSession& session() { return *session_; }
    // A periodic live read now; false when the readout is stopped.
    bool tickReadout() { return pacing_.readout->tick(); }
    // The learning's poll, ticked by hand.
    ManualTicks& pollTicks() { return *pacing_.poll; }
    // A step of a ModalScript: the poll's next tick, once the progress window waits for it with
    // no box over it; then act.
    ModalScript::Step pollTick(std::function<void()> act = {})
    {
        return {[this] {
                    return QApplication::activeModalWidget() == &progressWindow() &&
                           pollTicks().active();
                },
                [this, act = std::move(act)] {
                    pollTicks().tick();
                    if (act)
                        act();
                }};
    }
    SettingsDocument& document() { return *document_; }

    // The windows' widgets, found by their object names.
    MainWindowWidgets& main() { return forms_->main; }
    PortWindowWidgets& portForm() { return forms_->port; }
    ProgrammingDialogWidgets& programmingForm() { return forms_->programming; }
    ProgressWindowWidgets& progressForm() { return forms_->progress; }
    QString port() const { return QString::fromStdString(device.portName()); }

    // Presses Config., types the port and presses OK (or Cancelar); boxes are answered by
    // whatever BoxDriver the caller runs.
    void connectTo(const QString& name, bool ok = true)
    {
        PortWindow& port = portWindow();
        QTimer::singleShot(0, &port, [&port, name, ok] {
            const PortWindowWidgets form(port);
            form.combo_porta->setEditText(name);
            (ok ? form.button_OK : form.button_Cancel)->click();
        });
        main().config->click();
    }

    // Connected to the simulator and the settings read once, as an installer starts.
    void connectAndRead()
    {
        BoxDriver boxes;
        connectTo(port());
        main().ler->click();
    }

    std::size_t framesSent() const { return device.receivedFrames().size(); }

    sim::SimulatedDevice device;
    // How the windows opened next run their exchanges: the tool's worker thread, or inline.
    Executor executor = Executor::Inline;
    // How long the link of the windows opened next waits for the module.
    LinkTiming linkTiming = shortLinkTiming();
    // Stamps the live reads of the windows opened next; empty: the system's clock.
    LiveValueFeed::WallClock wallClock;
    // The time of the session opened next, by which the learning times the module's silence.
    SteadyClock sessionClock = standingClock();

private:
    QTemporaryDir settingsFolder_;

public:
    // The ports the windows opened next list, and their settings: a store of the test's own,
    // which the windows opened again later find as the tool finds the user's at its next start.
    PortSources ports{availablePorts, std::make_shared<QSettings>(
                                          settingsFolder_.filePath(QStringLiteral("zelvo.ini")),
                                          QSettings::IniFormat)};

private:
    struct Forms {
        explicit Forms(ToolWindows& windows)
            : main(windows.main()), port(toolWindow<PortWindow>()),
              programming(toolWindow<ProgrammingDialog>()), progress(toolWindow<ProgressWindow>())
        {
        }
        MainWindowWidgets main;
        PortWindowWidgets port;
        ProgrammingDialogWidgets programming;
        ProgressWindowWidgets progress;
    };

    std::optional<DeviceSession> session_;
    HandPacing pacing_;
    std::optional<SettingsDocument> document_;
    std::optional<ToolWindows> windows_;
    std::optional<Forms> forms_;
};
