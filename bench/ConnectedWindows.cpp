/*
 * Brings up the simulator and the tool's windows, then connects them by driving the port window as
 * a user would. The constructor returns only with a connection in the document; otherwise it
 * throws.
 */
#include "ConnectedWindows.h"

#include "BoxAnswerer.h"

#include "FoundByClass.h"
#include "MainWindow.h"
#include "PortWindow.h"
#include "PortWindowWidgets.h"
#include "ProgrammingDialog.h"
#include "ProgressWindow.h"
#include "SerialPort.h"

#include <QCoreApplication>
#include <QTimer>

#include <stdexcept>

ConnectedWindows::ConnectedWindows(LiveValueFeed::WallClock wallClock)
    : session_(makeSystemSerialPort())
{
    device.start();
    windows_.emplace(session_, document_, std::move(wallClock));
    mainWidgets_.emplace(windows_->main());
    mainWindow().show();
    mainWindow().activateWindow();

    // Lives until the constructor ends, so boxes shown later are left to the caller.
    const BoxAnswerer versionBox{[](const QMessageBox&) { return QMessageBox::Ok; }};
    const QString port = QString::fromStdString(device.portName());
    auto& portWindow = toolWindow<PortWindow>();
    // Queued before the config click, because that click stays inside the port window's own loop,
    // where this then runs.
    QTimer::singleShot(0, &portWindow, [&portWindow, port] {
        const PortWindowWidgets form(portWindow);
        form.combo_porta->setEditText(port);
        form.button_OK->click();
    });
    main().config->click();
    if (!document_.connection())
        throw std::runtime_error("the simulator did not answer the version query");
}

ConnectedWindows::~ConnectedWindows() = default;

ProgrammingDialog& ConnectedWindows::programming()
{
    return toolWindow<ProgrammingDialog>();
}

ProgressWindow& ConnectedWindows::progress()
{
    return toolWindow<ProgressWindow>();
}

void ConnectedWindows::waitUntilIdle()
{
    // Sleeps until an event arrives instead of spinning, then tests busy() again.
    while (mainWindow().busy())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
