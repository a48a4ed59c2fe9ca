#pragma once

// The tool's four windows on a fresh simulator, and the moves a user makes on them.

#include "Porta_serial.h"
#include "Principal.h"
#include "SimulatedDevice.h"
#include "StatusLight.h"
#include "WindowForms.h"
#include "Windows.h"

#include "../shell/ShellTest.h"

#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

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

    void setUp()
    {
        device.start();
        createWindows(makeSystemSerialPort());
        MainForm->show();
        MainForm->activateWindow();
    }

    void tearDown()
    {
        destroyWindows();
        device.stop();
    }

    Ui::TMainForm& main() { return MainForm->ui(); }
    QString port() const { return QString::fromStdString(device.portName()); }

    // Presses Config., types the port and presses OK (or Cancelar); boxes are answered by
    // whatever BoxDriver the caller runs.
    void connectTo(const QString& name, bool ok = true)
    {
        QTimer::singleShot(0, Form2, [name, ok] {
            Form2->ui().combo_porta->setEditText(name);
            (ok ? Form2->ui().button_OK : Form2->ui().button_Cancel)->click();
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
};
