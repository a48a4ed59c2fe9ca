#include "DeviceSession.h"
#include "LinkLogging.h"
#include "MainWindow.h"
#include "SerialPort.h"
#include "ToolWindows.h"

#include "CommandLine.h"
#include "GuardedConnect.h"
#include "MissingDisplayExit.h"
#include "ZelvoApplication.h"

#include <QTextStream>
#include <QTimer>

#include <optional>

int main(int argc, char** argv)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const shell::CommandLine commandLine =
        shell::readCommandLine(shell::argumentList(argc, argv), out, err);
    if (commandLine.exitCode)
        return *commandLine.exitCode;

    std::optional<shell::ZelvoApplication> app;
    {
        const shell::MissingDisplayExit noDisplay;
        app.emplace(argc, argv);
    }
    installLinkLogging();
    DeviceSession session(makeSystemSerialPort());
    std::optional<ToolWindows> windows;
    shell::runGuarded([&] {
        windows.emplace(session);
        windows->main().show();
        // Without a window manager a shown window is not activated by itself, and the first
        // field would get neither the focus nor its entry event.
        windows->main().activateWindow();
        // From the event loop, once the main window is up, as a press of OK would come.
        if (!commandLine.port.isEmpty())
            QTimer::singleShot(0, &windows->main(), [&] {
                shell::runGuarded([&] { windows->main().connectOnStart(commandLine.port); });
            });
        if (!commandLine.file.isEmpty())
            QTimer::singleShot(0, &windows->main(), [&] {
                shell::runGuarded([&] { windows->openFile(commandLine.file); });
            });
        app->exec();
    });
    windows.reset();
    return 0;
}
