#pragma once

// The tool's four windows on a fresh simulator, and the moves a user makes on them.

#include "FrameLink.h"
#include "MainWindow.h"
#include "PortWindow.h"
#include "ProgrammingDialog.h"
#include "ProgressWindow.h"
#include "SerialPort.h"
#include "SimulatedDevice.h"
#include "StatusLight.h"
#include "ToolWindows.h"
#include "ValueLogTools.h"
#include "WindowForms.h"

#include "ShellTest.h"

#include <QLineEdit>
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

    // The windows over a link on port, the main one shown; the simulator is left as it is.
    void open(std::unique_ptr<SerialPort> port)
    {
        link_.emplace(std::move(port));
        windows_.emplace(*link_, wallClock);
        mainWindow().show();
        mainWindow().activateWindow();
    }

    // Destroys the windows, then the link, which closes the port.
    void closeWindows()
    {
        windows_.reset();
        link_.reset();
    }

    void tearDown()
    {
        closeWindows();
        device.stop();
    }

    MainWindow& mainWindow() { return windows_->main(); }
    PortWindow& portWindow() { return windows_->port(); }
    ProgrammingDialog& programmingDialog() { return windows_->programming(); }
    ProgressWindow& progressWindow() { return windows_->progress(); }
    ValueLogTools& valueLogTools() { return windows_->valueLogTools(); }
    ChartTools& chartTools() { return windows_->chartTools(); }
    void openFile(const QString& path) { windows_->openFile(path); }
    LiveValueFeed& feed() { return windows_->feed(); }
    FrameLink& link() { return *link_; }

    Ui::MainWindow& main() { return mainWindow().ui(); }
    QString port() const { return QString::fromStdString(device.portName()); }

    // Presses Config., types the port and presses OK (or Cancelar); boxes are answered by
    // whatever BoxDriver the caller runs.
    void connectTo(const QString& name, bool ok = true)
    {
        PortWindow& port = portWindow();
        QTimer::singleShot(0, &port, [&port, name, ok] {
            port.ui().combo_porta->setEditText(name);
            (ok ? port.ui().button_OK : port.ui().button_Cancel)->click();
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
    // Stamps the live reads of the windows opened next; empty: the system's clock.
    LiveValueFeed::WallClock wallClock;

private:
    std::optional<FrameLink> link_;
    std::optional<ToolWindows> windows_;
};
