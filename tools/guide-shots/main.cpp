// zelvo-guide-shots DIR: walks through the tool connected to a simulated module, as an
// installer does, and saves the pictures of the user guide into DIR: the port window, the main
// window with the settings read, the live values running and a value log recording, the Arquivo
// menu, the window with another car's settings opened and Gravar's question listing the
// changes, the live chart of the warm-up, the programming dialog, the progress window of the
// MAP learning and the chart beside it, and the replay of the log. The module's time runs three
// times as fast as the wall's, so that the engine warms up within two minutes.

#include "Tour.h"

#include "FrameLink.h"
#include "LiveChartWindow.h"
#include "LiveTools.h"
#include "MainWindow.h"
#include "PortWindow.h"
#include "ProgrammingDialog.h"
#include "ProgressWindow.h"
#include "ReplayWindow.h"
#include "SerialPort.h"
#include "SimulatedDevice.h"
#include "SimulatorRegistry.h"
#include "ToolWindows.h"
#include "ValueChart.h"
#include "WindowForms.h"
#include "ZelvoApplication.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace std::chrono_literals;

namespace {

QDir pictures;
QTemporaryDir logFolder;

constexpr int Speed = 3; // module time per wall time; a read every 1.5 s, no break
const auto WallStart = std::chrono::steady_clock::now();
const QDateTime ShownStart = QDateTime::currentDateTime();

std::chrono::milliseconds sinceStart()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 WallStart);
}

QString logPath()
{
    return logFolder.filePath(QStringLiteral("zelvo-valores.csv"));
}

// The cursor a quarter of the shown time from the right.
void placeCursor(ValueChart& chart)
{
    chart.placeCursor(chart.timeTo() - (chart.timeTo() - chart.timeFrom()) / 4);
}

void savePicture(const QPixmap& picture, const QString& name)
{
    const QString path = pictures.filePath(name + QStringLiteral(".png"));
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(path));
        QCoreApplication::exit(1);
        return;
    }
    std::printf("%s\n", qUtf8Printable(path));
}

void save(QWidget* window, const QString& name)
{
    savePicture(window->grab(), name);
}

// The screen under the window and what opened over it, such as a menu.
void saveScreenArea(QWidget* window, const QString& name)
{
    const QRect area = window->frameGeometry().adjusted(0, 0, 0, -window->height() / 2);
    savePicture(window->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()),
                name);
}

// The message box on screen when its caption is caption, else null.
QMessageBox* messageBox(const QString& caption)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box != nullptr && box->isVisible() && box->windowTitle() == caption ? box : nullptr;
}

void clickLater(QAbstractButton* button)
{
    QTimer::singleShot(0, button, &QAbstractButton::click);
}

std::vector<Tour::Step> walk(ToolWindows& windows, const QString& port, const QString& otherCar)
{
    MainWindow& main = windows.main();
    return {
        {"the main window", [&windows] { return windows.main().isVisible(); },
         [&windows] { clickLater(windows.main().ui().config); }},
        {"the port window", [&windows] { return windows.port().isVisible(); },
         [&windows, port] {
             QComboBox* ports = windows.port().ui().combo_porta;
             const int item = ports->findText(port);
             if (item >= 0)
                 ports->setCurrentIndex(item);
             else
                 ports->setEditText(port);
             save(&windows.port(), QStringLiteral("porta"));
             clickLater(windows.port().ui().button_OK);
         },
         300ms},
        {"the version message", [] { return messageBox(QStringLiteral("Versão")) != nullptr; },
         [] { messageBox(QStringLiteral("Versão"))->button(QMessageBox::Ok)->click(); }},
        {"Ler enabled",
         [&windows] { return !windows.port().isVisible() && windows.main().ui().ler->isEnabled(); },
         [&windows] {
             windows.liveTools().startLog(logPath());
             clickLater(windows.main().ui().ler);
         }},
        {"the live readout", [&windows] { return windows.main().liveTimer()->isActive(); },
         [&windows] { save(&windows.main(), QStringLiteral("principal")); }, 2500ms},
        {"the Arquivo menu", [] { return true; },
         [&main] { main.menuBar()->setActiveAction(main.menu().file->menuAction()); }},
        {"the menu open", [&main] { return main.menu().file->isVisible(); },
         [&main] {
             saveScreenArea(&main, QStringLiteral("arquivo"));
             main.menu().file->hide();
         },
         300ms},
        {"another car's file", [&main] { return !main.menu().file->isVisible(); },
         [&main, otherCar] {
             // Another car's settings: written as a file, then the device's read again and
             // the file opened over them.
             main.ui().tempo_partida->setText(QStringLiteral("1200"));
             main.ui().limite_corr->setText(QStringLiteral("40"));
             main.ui().heat_en->setChecked(true);
             main.saveSettingsFile(otherCar);
             main.lerClick();
             main.openSettingsFile(otherCar);
         }},
        {"the edited marks", [&main] { return main.hasUnwrittenChanges(); },
         [&main] {
             save(&main, QStringLiteral("alterados"));
             clickLater(main.ui().gravar);
         },
         500ms},
        {"Gravar's question", [] { return messageBox(QStringLiteral("Aviso")) != nullptr; },
         [] {
             save(messageBox(QStringLiteral("Aviso")), QStringLiteral("confirmacao"));
             messageBox(QStringLiteral("Aviso"))->button(QMessageBox::No)->click();
         },
         300ms},
        {"the question answered", [] { return messageBox(QStringLiteral("Aviso")) == nullptr; },
         [&main] {
             main.lerClick();
             main.menu().chart->trigger();
         }},
        {"the warm-up in the chart",
         [&windows] { return windows.liveTools().chart().isVisible() && sinceStart() > 100s; },
         [&windows] {
             placeCursor(windows.liveTools().chart().chart());
             save(&windows.liveTools().chart(), QStringLiteral("grafico"));
         }},
        {"Programar enabled", [&windows] { return windows.main().ui().prog->isEnabled(); },
         [&windows] { clickLater(windows.main().ui().prog); }},
        {"the programming dialog", [&windows] { return windows.programming().isVisible(); },
         [&windows] {
             // As for the mixture of half ethanol; then on to the MAP learning.
             windows.programming().ui().prog_type_item0->click();
             windows.programming().ui().mix_values_item2->click();
             save(&windows.programming(), QStringLiteral("programacao"));
             windows.programming().ui().prog_type_item3->click();
             clickLater(windows.programming().ui().button_OK);
         },
         300ms},
        {"the confirmation", [] { return messageBox(QStringLiteral("Aviso")) != nullptr; },
         [] { messageBox(QStringLiteral("Aviso"))->button(QMessageBox::Yes)->click(); }},
        {"the prompts of the MAP learning",
         [&windows] {
             return windows.progress().isVisible() &&
                    !windows.progress().ui().mensagem2->isHidden();
         },
         [&windows] { save(&windows.progress(), QStringLiteral("progresso")); }},
        {"the MAP learning in the chart", [] { return true; },
         [&windows] {
             placeCursor(windows.liveTools().chart().chart());
             save(&windows.liveTools().chart(), QStringLiteral("grafico-aprendizado"));
         },
         1500ms},
        {"the completion message",
         [] { return messageBox(QStringLiteral("Completada")) != nullptr; },
         [] { messageBox(QStringLiteral("Completada"))->button(QMessageBox::Ok)->click(); }},
        {"the programming dialog closing",
         [&windows] { return !windows.programming().isVisible(); },
         [&windows] {
             windows.liveTools().stopLog();
             windows.liveTools().chart().close();
             ReplayWindow* replay = windows.liveTools().openReplay(logPath());
             if (replay != nullptr)
                 placeCursor(replay->chart());
         },
         2000ms},
        {"the replay", [&windows] { return !windows.liveTools().replays().isEmpty(); },
         [&windows] {
             save(windows.liveTools().replays().front(), QStringLiteral("registro"));
             windows.main().close();
         },
         500ms},
    };
}

} // namespace

int main(int argc, char** argv)
{
    shell::ZelvoApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: zelvo-guide-shots DIR\n");
        return 2;
    }
    pictures.setPath(QString::fromLocal8Bit(argv[1]));

    sim::SimulatorOptions options;
    options.clock = [] { return Speed * sinceStart(); };
    options.learning.map = 30s; // the prompts show in its middle third
    sim::SimulatedDevice device(options);
    device.start();
    // As zelvo-sim does, so that the port list offers the simulator.
    simulator_ports::registerPort(device.portName());

    int status = 1;
    bool finished = false;
    {
        FrameLink link(makeSystemSerialPort());
        ToolWindows windows(link,
                            [] { return ShownStart.addMSecs((Speed * sinceStart()).count()); });
        windows.main().show();
        windows.main().activateWindow();
        const QTemporaryDir files;
        const Tour tour(walk(windows, QString::fromStdString(device.portName()),
                             files.filePath(QStringLiteral("outro-carro.zelvo"))),
                        180s);
        status = app.exec();
        finished = tour.finished();
    }
    simulator_ports::unregisterPort();
    device.stop();
    return status == 0 && finished ? 0 : 1;
}
