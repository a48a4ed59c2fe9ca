/*
 * Builds the list of steps that a Tour plays in order, each with a condition to wait for, an
 * action and a settle time. An action usually sets off what the next condition waits for, such as
 * a message box, so steps can't be moved freely. State is carried along too: fields edited in one
 * step end up in a file that later steps compare and open, and the value log runs from the first
 * read until the replay opens it. The steps of vehicleWalk, comparisonWalk and reportStep are
 * worked into the same list.
 */
#include "GuideWalk.h"

#include "ModuleTime.h"
#include "Pictures.h"
#include "ReportShot.h"
#include "VehicleWalk.h"

#include "ChartTools.h"
#include "DeviceSession.h"
#include "FoundByClass.h"
#include "LiveChartWindow.h"
#include "MainMenu.h"
#include "MainWindow.h"
#include "MainWindowWidgets.h"
#include "PortWindow.h"
#include "PortWindowWidgets.h"
#include "ProgrammingDialog.h"
#include "ProgrammingDialogWidgets.h"
#include "ProgressWindow.h"
#include "ProgressWindowWidgets.h"
#include "ReplayWindow.h"
#include "SettingsDocument.h"
#include "SimulatedDevice.h"
#include "ToolWindows.h"
#include "ValueChart.h"
#include "ValueLogTools.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>

using namespace std::chrono_literals;
using pictures::clickLater;
using pictures::messageBox;

namespace {

// Holds the value log and the other car's settings file. QTemporaryDir deletes the folder with its
// contents when it is destroyed at program exit, so a walk leaves neither file behind.
QTemporaryDir logFolder;

// Recording and replay both take the path from here, so the replay opens the very file that was
// logged.
QString logPath()
{
    return logFolder.filePath(QStringLiteral("zelvo-valores.csv"));
}

// Written by the step "another car's file" and read back by the steps of comparisonWalk.
QString otherCarPath()
{
    return logFolder.filePath(QStringLiteral("outro-carro.zelvo"));
}

// The cursor a quarter of the shown time from the right.
void placeCursor(ValueChart& chart)
{
    // With 20 to 100 shown, this gives 100 - 80 / 4 = 80.
    chart.placeCursor(chart.timeTo() - (chart.timeTo() - chart.timeFrom()) / 4);
}

// QToolTip has no call that hands out its widget, so it is looked for among the top-level widgets
// by the name of Qt's private class. Hidden ones are passed over, and null means that no tooltip
// is on screen.
QWidget* shownTooltip()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->inherits("QTipLabel") && widget->isVisible())
            return widget;
    return nullptr;
}

// As a pointer resting on the item of port shows its tooltip.
void pointAt(QComboBox* ports, const QString& port)
{
    // port must be in the list already: findText gives -1 for a text it can't find, and there
    // would be no item to point at. The step that calls this waits for findText to succeed.
    QAbstractItemView* list = ports->view();
    const QModelIndex item = list->model()->index(ports->findText(port), 0);
    list->setCurrentIndex(item);
    const QRect rect = list->visualRect(item);
    // visualRect is in viewport coordinates, hence the mapping from the viewport and not from the
    // list. The point lies three quarters of the way across the item: in one 200 pixels wide,
    // about 50 to the right of its centre.
    QToolTip::showText(list->viewport()->mapToGlobal(rect.center() + QPoint(rect.width() / 4, 0)),
                       item.data(Qt::ToolTipRole).toString(), list);
}

} // namespace

// The steps keep references to the windows, the document and the device, so these must outlive the
// tour that plays them; port is copied into the steps that need it.
std::vector<Tour::Step> guideWalk(ToolWindows& windows, const SettingsDocument& document,
                                  sim::SimulatedDevice& device, const QString& port)
{
    MainWindow& main = windows.main();
    auto& portWindow = toolWindow<PortWindow>();
    auto& programming = toolWindow<ProgrammingDialog>();
    auto& progress = toolWindow<ProgressWindow>();
    auto& logs = mainWindowTool<ValueLogTools>(main);
    auto& charts = mainWindowTool<ChartTools>(main);
    // Copied into the steps that use them: the widgets live as long as the windows.
    const MainWindowWidgets mainForm(main);
    const PortWindowWidgets portForm(portWindow);
    const ProgrammingDialogWidgets programmingForm(programming);
    const ProgressWindowWidgets progressForm(progress);
    QComboBox* ports = portForm.combo_porta;
    // A step's text has two uses: Tour prints it when the deadline passes, and the insertions at
    // the end of this function find their place by it.
    std::vector<Tour::Step> walk{
        // First a name that names no port, for the message that says why it did not open.
        {"the main window", [&main] { return main.isVisible(); },
         [mainForm] { clickLater(mainForm.config); }},
        {"the port window for a wrong name", [&portWindow] { return portWindow.isVisible(); },
         [ports, portForm] {
             ports->setEditText(QStringLiteral("ttyUSB9"));
             clickLater(portForm.button_OK);
         },
         300ms},
        {"the first message", [] { return messageBox(QStringLiteral("Fail")) != nullptr; },
         [] { messageBox(QStringLiteral("Fail"))->button(QMessageBox::Ok)->click(); }},
        {"the message that says why", [] { return messageBox(QStringLiteral("Falha")) != nullptr; },
         [] {
             QMessageBox* box = messageBox(QStringLiteral("Falha"));
             pictures::saveWindow(box, QStringLiteral("erro-porta"));
             // This answers a box that is already open, so the click needs no detour through the
             // event loop as the ones that open a box do.
             box->button(QMessageBox::Ok)->click();
         },
         300ms},
        {"the main window again",
         [&portWindow] {
             // Both must be gone, the port window and whatever message was over it, so that the
             // second attempt starts with nothing left open from the first.
             return !portWindow.isVisible() && QApplication::activeModalWidget() == nullptr;
         },
         [mainForm] { clickLater(mainForm.config); }},
        {"the port window",
         [&portWindow, ports, port] {
             // findText stays at -1 until the list offers the port, so the step keeps polling
             // until then instead of selecting nothing.
             return portWindow.isVisible() && ports->findText(port) >= 0;
         },
         [&portWindow, ports, port] {
             ports->setCurrentIndex(ports->findText(port));
             // Pictured before the popup opens, as this picture shows the window with its list
             // closed.
             pictures::saveWindow(&portWindow, QStringLiteral("porta"));
             ports->showPopup();
         },
         300ms},
        {"the list dropped down",
         [ports, port] { return ports->view()->isVisible() && ports->findText(port) >= 0; },
         [ports, port] { pointAt(ports, port); }, 300ms},
        {"the tooltip", [] { return shownTooltip() != nullptr; },
         [&portWindow, ports, portForm] {
             // The window, the list and the tooltip are separate top-level windows, so one
             // rectangle is drawn around all three and taken from the screen. The margin is 12
             // pixels a side: a union that starts at x 100 and is 400 wide becomes one at x 88,
             // 424 wide.
             const QRect area = portWindow.frameGeometry()
                                    .united(ports->view()->window()->geometry())
                                    .united(shownTooltip()->geometry())
                                    .adjusted(-12, -12, 12, 12);
             pictures::saveScreen(QStringLiteral("porta-lista"), area);
             // The list is closed only after the picture, and before OK is pressed in the window
             // beneath it.
             ports->hidePopup();
             clickLater(portForm.button_OK);
         },
         300ms},
        {"the version message", [] { return messageBox(QStringLiteral("Versão")) != nullptr; },
         [] { messageBox(QStringLiteral("Versão"))->button(QMessageBox::Ok)->click(); }},
        {"Ler enabled",
         [&portWindow, mainForm] { return !portWindow.isVisible() && mainForm.ler->isEnabled(); },
         [&logs, mainForm] {
             // Started before Ler is pressed, so that the recording is already open when the live
             // values begin. It goes on until the programming dialog has closed.
             logs.startLog(logPath());
             clickLater(mainForm.ler);
         }},
        {"the live readout", [&document] { return document.liveInStep(); },
         [&main] { pictures::saveWindow(&main, QStringLiteral("principal")); }, 2500ms},
        {"the Arquivo menu", [] { return true; },
         [&main] { main.menuBar()->setActiveAction(main.menu().file->menuAction()); }},
        {"the menu open", [&main] { return main.menu().file->isVisible(); },
         [&main] {
             const QRect window = main.frameGeometry();
             // The menu is a window of its own, which a grab of the main window would leave out,
             // so the screen is taken instead. Only the upper half is kept: a frame 800 pixels
             // high gives a picture of 400.
             pictures::saveScreen(QStringLiteral("arquivo"),
                                  window.adjusted(0, 0, 0, -window.height() / 2));
             // The step "another car's file" waits for the menu to be hidden, so it must be closed
             // here.
             main.menu().file->hide();
         },
         300ms},
        {"another car's file", [&main] { return !main.menu().file->isVisible(); },
         [&main, mainForm] {
             // Another car's settings: written as a file, then the device's read again and the
             // file opened over them.
             mainForm.tempo_partida->setText(QStringLiteral("1200"));
             mainForm.limite_corr->setText(QStringLiteral("40"));
             mainForm.heat_en->setChecked(true);
             // Saved while the edits are still in the window, since the Ler pressed next replaces
             // them with the device's settings. That Ler asks first, and the following step
             // answers Yes.
             main.saveSettingsFile(otherCarPath());
             clickLater(mainForm.ler);
         }},
        {"Ler's question", [] { return messageBox(QStringLiteral("Aviso")) != nullptr; },
         [] { messageBox(QStringLiteral("Aviso"))->button(QMessageBox::Yes)->click(); }},
        // Compared first; the comparison's Abrir opens it.
        {"the device's settings read again", [&main] { return !main.busy(); }, [] {}},
        {"the edited marks", [&document] { return document.hasUnwrittenChanges(); },
         [&main, mainForm] {
             // The unwritten changes come from the file that the comparison steps, inserted just
             // before this one, have opened.
             pictures::saveWindow(&main, QStringLiteral("alterados"));
             clickLater(mainForm.gravar);
         },
         500ms},
        {"Gravar's question", [] { return messageBox(QStringLiteral("Aviso")) != nullptr; },
         [] {
             pictures::saveWindow(messageBox(QStringLiteral("Aviso")),
                                  QStringLiteral("confirmacao"));
             // Answered No, so the module keeps its settings and the changes stay unwritten.
             // Gravar can then be pressed a second time for the refused write.
             messageBox(QStringLiteral("Aviso"))->button(QMessageBox::No)->click();
         },
         300ms},
        {"another module behind the port",
         [] { return messageBox(QStringLiteral("Aviso")) == nullptr; },
         [&device, mainForm] {
             // The block is copied, changed in one entry and put back without the window taking
             // part, so what the window read earlier no longer matches the module. The Yes given
             // in the next step then meets the refusal.
             sim::SettingsBlock other = device.settings();
             other[3] = 40; // another correction limit
             device.setSettings(other);
             clickLater(mainForm.gravar);
         }},
        {"Gravar's question again", [] { return messageBox(QStringLiteral("Aviso")) != nullptr; },
         [] { messageBox(QStringLiteral("Aviso"))->button(QMessageBox::Yes)->click(); }},
        {"the write refused",
         [] {
             QMessageBox* box = messageBox(QStringLiteral("Aviso"));
             // The question and the refusal share the caption Aviso, so only the text tells them
             // apart. Without this test the step could take the question for the refusal.
             return box != nullptr && box->text().contains(QStringLiteral("mudaram"));
         },
         [] {
             QMessageBox* box = messageBox(QStringLiteral("Aviso"));
             pictures::saveWindow(box, QStringLiteral("outro-modulo"));
             box->button(QMessageBox::Ok)->click();
         },
         300ms},
        {"the question answered", [] { return messageBox(QStringLiteral("Aviso")) == nullptr; },
         [mainForm] { clickLater(mainForm.ler); }},
        {"Ler's question again", [] { return messageBox(QStringLiteral("Aviso")) != nullptr; },
         [] { messageBox(QStringLiteral("Aviso"))->button(QMessageBox::Yes)->click(); }},
        // A module slow to answer: the window says what it waits for and takes no input.
        {"read again", [&main, mainForm] { return !main.busy() && mainForm.gravar->isEnabled(); },
         [&device, mainForm] {
             // Set only after the read has ended, so that it is the write that runs slowly. The
             // step "the slow write" has to see the window busy and then wait 150 ms more before
             // its picture, time that a quick write might not leave.
             device.setFault({sim::Fault::Kind::Slow, 300ms});
             clickLater(mainForm.gravar);
         }},
        {"Gravar's question to a slow module",
         [] { return messageBox(QStringLiteral("Aviso")) != nullptr; },
         [] { messageBox(QStringLiteral("Aviso"))->button(QMessageBox::Yes)->click(); }},
        {"the slow write", [&main] { return main.busy(); },
         [&main] { pictures::saveWindow(&main, QStringLiteral("gravando")); }, 150ms},
        {"the slow write's outcome",
         [] { return messageBox(QStringLiteral("Gravação")) != nullptr; },
         [&main, &device] {
             // Put back to the default before going on, so that the later steps don't run against
             // the slow module.
             device.setFault({});
             messageBox(QStringLiteral("Gravação"))->button(QMessageBox::Ok)->click();
             // The next step pictures the chart only after 100 s, counted from the program's start
             // and not from here. At three times the wall's speed that is 300 s of the module's
             // time.
             main.menu().chart->trigger();
         }},
        {"the warm-up in the chart",
         [&charts] { return charts.chart().isVisible() && module_time::sinceStart() > 100s; },
         [&charts] {
             // The cursor is placed anew for each picture because its position is worked out from
             // the range shown at that moment.
             placeCursor(charts.chart().chart());
             pictures::saveWindow(&charts.chart(), QStringLiteral("grafico"));
         }},
        {"Programar enabled", [mainForm] { return mainForm.prog->isEnabled(); },
         [mainForm] { clickLater(mainForm.prog); }},
        {"the programming dialog", [&programming] { return programming.isVisible(); },
         [&programming, programmingForm] {
             // As for the mixture of half ethanol; then on to the MAP learning.
             programmingForm.prog_type_item0->click();
             programmingForm.mix_values_item2->click();
             pictures::saveWindow(&programming, QStringLiteral("programacao"));
             // The mixture is chosen only for the picture. What OK confirms is this item, which
             // starts the learning that the next steps wait for.
             programmingForm.prog_type_item3->click();
             clickLater(programmingForm.button_OK);
         },
         300ms},
        {"the confirmation", [] { return messageBox(QStringLiteral("Aviso")) != nullptr; },
         [] { messageBox(QStringLiteral("Aviso"))->button(QMessageBox::Yes)->click(); }},
        {"the prompts of the MAP learning",
         [&progress, progressForm] {
             // The window shows before its prompts do, so its visibility alone would be too early.
             // With the learning set to 30 s and the prompts in its middle third, the wait lasts
             // about 10 s.
             return progress.isVisible() && !progressForm.mensagem2->isHidden();
         },
         [&progress] { pictures::saveWindow(&progress, QStringLiteral("progresso")); }},
        {"the MAP learning in the chart", [] { return true; },
         [&charts] {
             placeCursor(charts.chart().chart());
             pictures::saveWindow(&charts.chart(), QStringLiteral("grafico-aprendizado"));
         },
         1500ms},
        {"the completion message",
         [] { return messageBox(QStringLiteral("Completada")) != nullptr; },
         [] { messageBox(QStringLiteral("Completada"))->button(QMessageBox::Ok)->click(); }},
        reportStep(windows),
        {"the programming dialog closing", [&programming] { return !programming.isVisible(); },
         [&logs, &charts] {
             // The log is stopped before its file is opened for the replay, so the replay doesn't
             // read a file that is still being written.
             logs.stopLog();
             charts.chart().close();
             charts.openReplay(logPath());
         },
         2000ms},
        {"the replay read",
         [&charts] {
             const QList<ReplayWindow*> replays = charts.replays();
             // The empty list is tested first, as front() on an empty QList is not allowed. The
             // cursor needs the loaded values, so a replay that is merely open isn't enough.
             return !replays.isEmpty() && replays.front()->loaded();
         },
         [&charts] { placeCursor(charts.replays().front()->chart()); }},
        {"the replay", [] { return true; },
         [&charts, &main] {
             pictures::saveWindow(charts.replays().front(), QStringLiteral("registro"));
             // Triggered from the event loop because the question is modal: called directly, it
             // could keep this action from returning, and the tour would not reach the step that
             // answers it.
             QTimer::singleShot(0, main.menu().autoConnect, &QAction::trigger);
         },
         500ms},
        {"the question of automatic connection",
         [] { return messageBox(QStringLiteral("Conectar automaticamente")) != nullptr; },
         [] {
             QMessageBox* box = messageBox(QStringLiteral("Conectar automaticamente"));
             pictures::saveWindow(box, QStringLiteral("conectar-automaticamente"));
             box->button(QMessageBox::Yes)->click();
         },
         300ms},
        {"the version message of automatic connection",
         [] { return messageBox(QStringLiteral("Versão")) != nullptr; },
         [&main] {
             messageBox(QStringLiteral("Versão"))->button(QMessageBox::Ok)->click();
             // Closing may bring up a question about the unwritten changes, so it too runs from
             // the event loop. The last step accepts either outcome, the question or a closed
             // window.
             QTimer::singleShot(0, &main, &QWidget::close);
         }},
        // The previous car's edits on screen: leaving anyway.
        {"the way out",
         [&main] { return messageBox(QStringLiteral("Aviso")) != nullptr || !main.isVisible(); },
         [] {
             // Null when the window closed without asking, and then nothing is left to answer.
             if (QMessageBox* box = messageBox(QStringLiteral("Aviso")))
                 box->button(QMessageBox::Yes)->click();
         }},
    };
    const auto before = [&walk](const char* what) {
        // Gives the first step with exactly this text. A text that matches none gives end(), which
        // would put the new steps last, so a step renamed above must be renamed in the calls below
        // too.
        return std::ranges::find(walk, QString::fromLatin1(what), &Tour::Step::what);
    };
    const std::vector<Tour::Step> car = vehicleWalk(main, document);
    // The car's steps go in after the menu's and before any field is edited. Inserting invalidates
    // the vector's iterators, so each place is looked up just before it is used.
    walk.insert(before("another car's file"), car.begin(), car.end());
    const std::vector<Tour::Step> comparison = comparisonWalk(main, otherCarPath());
    // These steps need the device's settings read again, and the file they open makes the changes
    // that "the edited marks" waits for, so they belong between the two.
    walk.insert(before("the edited marks"), comparison.begin(), comparison.end());
    return walk;
}
