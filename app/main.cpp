#include "FrameLink.h"
#include "LinkLogging.h"
#include "MainWindow.h"
#include "SerialPort.h"
#include "ToolWindows.h"

#include "GuardedConnect.h"
#include "ZelvoApplication.h"

#include <optional>

int main(int argc, char** argv)
{
    shell::ZelvoApplication app(argc, argv);
    installLinkLogging();
    FrameLink link(makeSystemSerialPort());
    std::optional<ToolWindows> windows;
    shell::runGuarded([&] {
        windows.emplace(link);
        windows->main().show();
        // Without a window manager a shown window is not activated by itself, and the first
        // field would get neither the focus nor its entry event.
        windows->main().activateWindow();
        app.exec();
    });
    windows.reset();
    return 0;
}
