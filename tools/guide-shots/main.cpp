// zelvo-guide-shots DIR: walks through the tool connected to a simulated module, as an
// installer does, and saves the pictures of the user guide into DIR: the port window, the main
// window with the settings read and the live values running, the Arquivo menu, the window with
// another car's settings opened and Gravar's question listing the changes, the programming
// dialog and the progress window of the MAP learning.

#include "Tour.h"

#include "FrameLink.h"
#include "MainWindow.h"
#include "PortWindow.h"
#include "ProgrammingDialog.h"
#include "ProgressWindow.h"
#include "SerialPort.h"
#include "SimulatedDevice.h"
#include "SimulatorRegistry.h"
#include "ToolWindows.h"
#include "WindowForms.h"
#include "ZelvoApplication.h"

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
         [&windows] { clickLater(windows.main().ui().ler); }},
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
         [&main] { main.lerClick(); }},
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
        {"the completion message",
         [] { return messageBox(QStringLiteral("Completada")) != nullptr; },
         [] { messageBox(QStringLiteral("Completada"))->button(QMessageBox::Ok)->click(); }},
        {"the programming dialog closing",
         [&windows] { return !windows.programming().isVisible(); },
         [&windows] { windows.main().close(); }},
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
    options.learning.map = 6s; // the prompts show in its middle third
    sim::SimulatedDevice device(options);
    device.start();
    // As zelvo-sim does, so that the port list offers the simulator.
    simulator_ports::registerPort(device.portName());

    int status = 1;
    bool finished = false;
    {
        FrameLink link(makeSystemSerialPort());
        ToolWindows windows(link);
        windows.main().show();
        windows.main().activateWindow();
        const QTemporaryDir files;
        const Tour tour(walk(windows, QString::fromStdString(device.portName()),
                             files.filePath(QStringLiteral("outro-carro.zelvo"))),
                        60s);
        status = app.exec();
        finished = tour.finished();
    }
    simulator_ports::unregisterPort();
    device.stop();
    return status == 0 && finished ? 0 : 1;
}
