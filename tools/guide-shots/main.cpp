// zelvo-guide-shots DIR: walks through the tool connected to a simulated module, as an
// installer does, and saves the pictures of the user guide into DIR: the port window, the main
// window with the settings read and the live values running, the programming dialog and the
// progress window of the MAP learning.

#include "Tour.h"

#include "Porta_serial.h"
#include "Principal.h"
#include "Program.h"
#include "SerialPort.h"
#include "SimulatedDevice.h"
#include "SimulatorPorts.h"
#include "WindowForms.h"
#include "Windows.h"
#include "ZelvoApplication.h"
#include "ZelvoProgram.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

using namespace std::chrono_literals;

namespace {

QDir pictures;

void save(QWidget* window, const QString& name)
{
    const QString path = pictures.filePath(name + QStringLiteral(".png"));
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(path));
        QCoreApplication::exit(1);
        return;
    }
    std::printf("%s\n", qUtf8Printable(path));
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

std::vector<Tour::Step> walk(const QString& port)
{
    return {
        {"the main window", [] { return MainForm->isVisible(); },
         [] { clickLater(MainForm->ui().config); }},
        {"the port window", [] { return Form2->isVisible(); },
         [port] {
             QComboBox* ports = Form2->ui().combo_porta;
             const int item = ports->findText(port);
             if (item >= 0)
                 ports->setCurrentIndex(item);
             else
                 ports->setEditText(port);
             save(Form2, QStringLiteral("porta"));
             clickLater(Form2->ui().button_OK);
         },
         300ms},
        {"the version message", [] { return messageBox(QStringLiteral("Versão")) != nullptr; },
         [] { messageBox(QStringLiteral("Versão"))->button(QMessageBox::Ok)->click(); }},
        {"Ler enabled", [] { return !Form2->isVisible() && MainForm->ui().ler->isEnabled(); },
         [] { clickLater(MainForm->ui().ler); }},
        {"the live readout", [] { return MainForm->timerRead()->isActive(); },
         [] { save(MainForm, QStringLiteral("principal")); }, 2500ms},
        {"Programar enabled", [] { return MainForm->ui().prog->isEnabled(); },
         [] { clickLater(MainForm->ui().prog); }},
        {"the programming dialog", [] { return ProgramForm->isVisible(); },
         [] {
             // As for the mixture of half ethanol; then on to the MAP learning.
             ProgramForm->ui().prog_type_item0->click();
             ProgramForm->ui().mix_values_item2->click();
             save(ProgramForm, QStringLiteral("programacao"));
             ProgramForm->ui().prog_type_item3->click();
             clickLater(ProgramForm->ui().button_OK);
         },
         300ms},
        {"the confirmation", [] { return messageBox(QStringLiteral("Aviso")) != nullptr; },
         [] { messageBox(QStringLiteral("Aviso"))->button(QMessageBox::Yes)->click(); }},
        {"the prompts of the MAP learning",
         [] {
             return ProgramZelvoForm->isVisible() && !ProgramZelvoForm->ui().mensagem2->isHidden();
         },
         [] { save(ProgramZelvoForm, QStringLiteral("progresso")); }},
        {"the completion message",
         [] { return messageBox(QStringLiteral("Completada")) != nullptr; },
         [] { messageBox(QStringLiteral("Completada"))->button(QMessageBox::Ok)->click(); }},
        {"the programming dialog closing", [] { return !ProgramForm->isVisible(); },
         [] { MainForm->close(); }},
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

    createWindows(makeSystemSerialPort());
    MainForm->show();
    MainForm->activateWindow();
    const Tour tour(walk(QString::fromStdString(device.portName())), 60s);
    const int status = app.exec();

    destroyWindows();
    simulator_ports::unregisterPort();
    device.stop();
    return status == 0 && tour.finished() ? 0 : 1;
}
