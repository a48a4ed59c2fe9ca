#include "Principal.h"
#include "SerialPort.h"
#include "Windows.h"

#include "ZelvoApplication.h"

int main(int argc, char** argv)
{
    shell::ZelvoApplication app(argc, argv);
    createWindows(makeSystemSerialPort());
    MainForm->show();
    app.exec();
    destroyWindows();
    return 0;
}
