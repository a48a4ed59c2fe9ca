// zelvo-guide-shots DIR [--dark] [--screen NAME]: plays a user's walk through the tool connected
// to a simulated module and saves its pictures into DIR: the user guide's (GuideWalk.h), or with
// --screen the whole screen as the tool starts connected (ScreenWalk.h). --dark: the colours of a
// dark desktop theme. The module's time runs faster than the wall's (ModuleTime.h).

#include "DarkTheme.h"
#include "GuideWalk.h"
#include "ModuleTime.h"
#include "Pictures.h"
#include "ScreenWalk.h"
#include "Tour.h"

#include "DeviceSession.h"
#include "MainWindow.h"
#include "SerialPort.h"
#include "SettingsDocument.h"
#include "SimulatedDevice.h"
#include "SimulatorRegistry.h"
#include "ToolWindows.h"
#include "ZelvoApplication.h"

#include <QCommandLineParser>

#include <cstdio>

using namespace std::chrono_literals;

int main(int argc, char** argv)
{
    shell::ZelvoApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption dark(QStringLiteral("dark"));
    const QCommandLineOption screen(QStringLiteral("screen"), {}, QStringLiteral("NAME"));
    parser.addOptions({dark, screen});
    parser.addPositionalArgument(QStringLiteral("DIR"), {});
    if (!parser.parse(app.arguments()) || parser.positionalArguments().size() != 1) {
        std::fprintf(stderr, "usage: zelvo-guide-shots DIR [--dark] [--screen NAME]\n");
        return 2;
    }
    pictures::setDirectory(QDir(parser.positionalArguments().first()));
    if (parser.isSet(dark))
        useDarkTheme();

    sim::SimulatorOptions options;
    options.clock = module_time::simulated;
    options.learning.map = 30s; // the prompts show in its middle third
    sim::SimulatedDevice device(options);
    device.start();
    // As zelvo-sim does, so that the port list offers the simulator.
    simulator_ports::registerPort(device.portName());

    int status = 1;
    bool finished = false;
    {
        DeviceSession session(makeSystemSerialPort());
        SettingsDocument document;
        ToolWindows windows(session, document, module_time::shown);
        windows.main().show();
        windows.main().activateWindow();
        const QString port = QString::fromStdString(device.portName());
        const Tour tour(parser.isSet(screen) ? screenWalk(windows, port, parser.value(screen))
                                             : guideWalk(windows, document, device, port),
                        180s);
        status = app.exec();
        finished = tour.finished();
    }
    simulator_ports::unregisterPort();
    device.stop();
    return status == 0 && finished ? 0 : 1;
}
