#include "DeviceSession.h"
#include "FileReport.h"
#include "LinkLogging.h"
#include "MainWindow.h"
#include "SerialPort.h"
#include "SettingsDocument.h"
#include "ToolWindows.h"

#include "CommandLine.h"
#include "GuardedConnect.h"
#include "MissingDisplayExit.h"
#include "ZelvoApplication.h"

#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>

#include <optional>

namespace {

// Qt's own messages, such as its warnings about the runtime folder (unset or open to others)
// that it looks into for a desktop portal while the application object is made, are none of a
// report's business: stderr carries only the tool's own line.
void dropQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// zelvo --report: no window is shown, so none needs a display; the offscreen platform draws the
// fonts.
int writeReport(const shell::CommandLine& commandLine, int& argc, char** argv, QTextStream& err)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropQtMessage);
    const QGuiApplication app(argc, argv);
    const std::optional<QDateTime> issuedAt = reportTime();
    if (!issuedAt) {
        err << "zelvo: ZELVO_REPORT_TIME não é uma data e hora ISO 8601\n";
        return 2;
    }
    return writeFileReport(commandLine.report, commandLine.file, *issuedAt, err);
}

} // namespace

int main(int argc, char** argv)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const shell::CommandLine commandLine =
        shell::readCommandLine(shell::argumentList(argc, argv), out, err);
    if (commandLine.exitCode)
        return *commandLine.exitCode;
    if (!commandLine.report.isEmpty())
        return writeReport(commandLine, argc, argv, err);

    std::optional<shell::ZelvoApplication> app;
    {
        const shell::MissingDisplayExit noDisplay;
        app.emplace(argc, argv);
    }
    installLinkLogging();
    DeviceSession session(makeSystemSerialPort());
    SettingsDocument document;
    std::optional<ToolWindows> windows;
    shell::runGuarded([&] {
        windows.emplace(session, document);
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
