#include "Principal.h"
#include "SerialPort.h"
#include "Windows.h"

#include "GuardedConnect.h"
#include "ZelvoApplication.h"

int main(int argc, char** argv)
{
    shell::ZelvoApplication app(argc, argv);
    shell::runGuarded([&] {
        createWindows(makeSystemSerialPort());
        MainForm->show();
        // Without a window manager a shown window is not activated by itself, and the first
        // field would get neither the focus nor its entry event.
        MainForm->activateWindow();
        app.exec();
    });
    destroyWindows();
    return 0;
}
