// Automatic connection: the menu action, the question that lists the ports, the version query
// sent to each in turn, connecting to the first that answers as OK would, busy ports left alone,
// one message when none answers, and Cancelar.

#include "AnnouncedSimulator.h"
#include "HolderProcess.h"
#include "MainMenu.h"
#include "ModalScript.h"
#include "ScratchRuntimeDirectory.h"
#include "WindowsTest.h"

#include <QAction>
#include <QApplication>
#include <QProgressDialog>
#include <QThreadPool>

#include <algorithm>
#include <deque>
#include <stdexcept>

namespace {

// Simulators beside the fixture's, silent or answering.
class Simulators {
public:
    sim::SimulatedDevice& add(bool answering, sim::FirmwareVersion version = {2, 7})
    {
        sim::SimulatedDevice& device = devices_.emplace_back(unpacedSimulator());
        device.start();
        device.setVersion(version);
        if (!answering)
            device.setFault({sim::Fault::Kind::Silent});
        return device;
    }
    ~Simulators()
    {
        for (sim::SimulatedDevice& device : devices_)
            device.stop();
    }

private:
    std::deque<sim::SimulatedDevice> devices_;
};

PortEntry candidate(const sim::SimulatedDevice& device)
{
    PortEntry port;
    port.name = QString::fromStdString(device.portName());
    port.kind = PortEntry::Kind::Simulator;
    return port;
}

// A port listed a moment ago whose cable has been pulled since: it no longer opens.
PortEntry pulled(const QString& name)
{
    PortEntry port;
    port.name = QStringLiteral("/dev/") + name;
    port.kind = PortEntry::Kind::Simulator;
    return port;
}

// The Arquivo actions that an operation waiting for the module holds disabled.
QList<QAction*> heldActions(const MainMenu& menu)
{
    return {menu.autoConnect, menu.reconnect, menu.openSettings, menu.saveSettings,
            menu.compare,     menu.vehicle,   menu.backups,      menu.report,
            menu.print,       menu.logValues, menu.openLog};
}

QList<bool> enabledStates(const QList<QAction*>& actions)
{
    QList<bool> enabled;
    for (const QAction* action : actions)
        enabled << action->isEnabled();
    return enabled;
}

// Yes to the question, OK to everything after it.
BoxDriver::Response yesThenOk()
{
    return BoxDriver::press(QMessageBox::Yes);
}

} // namespace

class AutoConnectTest : public WindowsTest {
    Q_OBJECT

    // Running, but without a tick inside the test.
    void runningLiveReadout() { session().startLiveReadout(); }

    // The automatic connection over the windows' inline session: it has ended on return.
    // Whether it tried ports.
    bool autoConnect(const QList<PortEntry>& candidates)
    {
        std::optional<bool> triedPorts;
        portWindow().connectAutomatically(candidates, [&](bool tried) { triedPorts = tried; });
        return triedPorts.value();
    }

    std::optional<ScratchRuntimeDirectory> registry;

private Q_SLOTS:
    // A registry of the test's own: other simulators on the machine would be candidates too.
    // The port window lists ports beside the GUI thread, which reads the environment.
    void init()
    {
        registry.emplace();
        setUpWindows();
    }
    void cleanup()
    {
        tearDownWindows();
        QThreadPool::globalInstance()->waitForDone();
        registry.reset();
    }

    // Arquivo > Conectar automaticamente: the live readout stops and the tool ends as after OK
    // on the port that answered.
    void menuActionConnectsAsOkWould()
    {
        const Announced announced(device().portName());
        runningLiveReadout();
        BoxDriver boxes(yesThenOk());
        QCOMPARE(mainWindow().menu().autoConnect->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
        mainWindow().menu().autoConnect->trigger();
        QTRY_VERIFY(!mainWindow().busy()); // the ports listed beside the GUI thread
        QVERIFY(boxes.seen.value(0).text.contains("    " + windows->port() + " ("));
        QCOMPARE(describeBoxes(boxes.seen).mid(1), QStringList{"Versão: 2.7 [OK]"});
        QVERIFY(!readoutRunning());
        QVERIFY(main().ler->isEnabled() && main().prog->isEnabled() && !main().gravar->isEnabled());
        QVERIFY(session().portOpen());
    }

    void noToTheQuestionKeepsTheLiveReadout()
    {
        const Announced announced(device().portName());
        runningLiveReadout();
        BoxDriver boxes(BoxDriver::press(QMessageBox::No));
        mainWindow().menu().autoConnect->trigger();
        QTRY_VERIFY(!mainWindow().busy());
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(readoutRunning());
        QCOMPARE(device().receivedFrames().size(), 0u);
        session().stopLiveReadout();
    }

    // A listing that fails is told in the exception box, and the window takes input again.
    void aFailedListingIsToldAndFreesTheWindow()
    {
        windows->ports.list = []() -> QList<PortEntry> {
            throw std::runtime_error("Falha ao listar as portas");
        };
        BoxDriver boxes; // the port window's own listing at start fails alike
        windows->closeWindows();
        windows->open(makeSystemSerialPort());
        mainWindow().menu().autoConnect->trigger();
        QTRY_VERIFY(!mainWindow().busy());
        QVERIFY2(std::any_of(boxes.seen.begin(), boxes.seen.end(),
                             [](const SeenBox& box) {
                                 return box.text == QStringLiteral("Falha ao listar as portas.");
                             }),
                 qPrintable(describeBoxes(boxes.seen).join(" | ")));
        QCOMPARE(device().receivedFrames().size(), 0u);
    }

    void questionListsThePortsAndNoChangesNothing()
    {
        Simulators simulators;
        const sim::SimulatedDevice& first = simulators.add(true);
        BoxDriver boxes(BoxDriver::press(QMessageBox::No));
        QVERIFY(!autoConnect({candidate(first), candidate(device())}));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].caption, QStringLiteral("Conectar automaticamente"));
        QCOMPARE(boxes.seen[0].buttonTexts, (QStringList{"&Sim", "&Não"}));
        QVERIFY(boxes.seen[0].text.contains("\n    " + QString::fromStdString(first.portName()) +
                                            " (Simulador do Zelvo (zelvo-sim))\n    " +
                                            windows->port() + " ("));
        QCOMPARE(first.receivedFrames().size(), 0u);
        QVERIFY(!session().portOpen());
    }

    // The window that tells which port is tried is wide enough for a window manager to write
    // its whole title, in a bold title font (here DejaVu Sans Bold 11 pt) beside close, maximise
    // and minimise buttons of 24 pixels with 8 of padding each and 8 pixels at either end: its
    // own label alone would leave it cut to "Conecta…amente".
    void progressShowsItsWholeTitle()
    {
        QString title;
        int width = 0;
        connect(&portWindow(), &PortWindow::connecting, this, [&] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* progress = qobject_cast<QProgressDialog*>(window);
                    progress != nullptr && progress->isVisible()) {
                    title = progress->windowTitle();
                    width = progress->width();
                }
            }
        });
        BoxDriver boxes(yesThenOk());
        QVERIFY(autoConnect({candidate(device())}));
        QCOMPARE(title, QStringLiteral("Conectar automaticamente"));
        const QFont titleFont(QStringLiteral("DejaVu Sans"), 11, QFont::Bold);
        const int titleBar = QFontMetrics(titleFont).horizontalAdvance(title) + 3 * (24 + 8) + 16;
        QVERIFY2(width >= titleBar, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(titleBar)));
    }

    void noCandidateIsSaidAndChangesNothing()
    {
        BoxDriver boxes;
        QVERIFY(!autoConnect({}));
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(boxes.seen[0].text.startsWith("Nenhum cabo USB-serial conhecido"));
    }

    // None, one or two answering among three ports: the first that answers is connected, as OK
    // on it would, and the ports after it are never asked.
    void connectsToTheFirstThatAnswers_data()
    {
        QTest::addColumn<QList<bool>>("answering");
        QTest::addColumn<int>("connected"); // -1: none
        QTest::newRow("none") << QList<bool>{false, false, false} << -1;
        QTest::newRow("one") << QList<bool>{false, true, false} << 1;
        QTest::newRow("two") << QList<bool>{false, true, true} << 1;
    }

    void connectsToTheFirstThatAnswers()
    {
        QFETCH(QList<bool>, answering);
        QFETCH(int, connected);
        Simulators simulators;
        QList<PortEntry> candidates;
        std::vector<const sim::SimulatedDevice*> devices;
        for (qsizetype i = 0; i < answering.size(); ++i) {
            devices.push_back(&simulators.add(answering[i], {2, std::uint8_t(i)}));
            candidates << candidate(*devices.back());
        }
        // The box after the question stands alone: a progress window merely hidden would come
        // back over it once its minimum duration had passed, modal over it.
        bool progressUnderBox = false;
        BoxDriver boxes([&progressUnderBox](QMessageBox* box) {
            const QWidgetList windows = QApplication::topLevelWidgets();
            progressUnderBox = progressUnderBox ||
                               std::any_of(windows.begin(), windows.end(), [](QWidget* window) {
                                   return qobject_cast<QProgressDialog*>(window) != nullptr;
                               });
            yesThenOk()(box);
        });
        QVERIFY(autoConnect(candidates));
        QVERIFY(!progressUnderBox);

        if (connected >= 0) {
            QCOMPARE(describeBoxes(boxes.seen).mid(1),
                     QStringList{QStringLiteral("Versão: 2.%1 [OK]").arg(connected)});
            QVERIFY(session().portOpen());
            QCOMPARE(portForm().combo_porta->currentText(), candidates[connected].name);
        } else {
            QCOMPARE(describeBoxes(boxes.seen).mid(1),
                     QStringList{"Falha: Nenhum módulo respondeu. [OK]"});
            QStringList outcomes;
            for (const PortEntry& port : candidates)
                outcomes << port.name + ": não respondeu";
            QCOMPARE(boxes.seen[1].detail, outcomes.join(u'\n'));
            QVERIFY(!session().portOpen());
        }
        QCOMPARE(document().connection().has_value(), connected >= 0);
        for (qsizetype i = 0; i < answering.size(); ++i)
            QCOMPARE(devices[i]->receivedFrames().empty(), connected >= 0 && i > connected);
    }

    // Each port tried takes the window anew while the port before still holds it: the Arquivo
    // actions stay off until the search has ended, and are then as they were before it.
    void fileActionsStayOffWhileTheLaterPortsAreTried()
    {
        const QList<PortEntry> ports{pulled("zelvo-sem-cabo-1"), pulled("zelvo-sem-cabo-2"),
                                     candidate(device())};
        windows->ports.list = [ports] { return ports; };
        windows->closeWindows();
        windows->open(makeSystemSerialPort());
        const QList<QAction*> actions = heldActions(mainWindow().menu());
        const QList<bool> before = enabledStates(actions);
        QVERIFY(before.contains(true) && before.contains(false)); // reconnect: no last adapter
        QList<QList<bool>> whileTried;
        const QObject observer;
        connect(&portWindow(), &PortWindow::connecting, &observer,
                [&] { whileTried << enabledStates(actions); });
        BoxDriver boxes(yesThenOk());

        mainWindow().menu().autoConnect->trigger();
        QTRY_VERIFY(!mainWindow().busy()); // the ports listed beside the GUI thread

        QCOMPARE(describeBoxes(boxes.seen).mid(1), QStringList{"Versão: 2.7 [OK]"});
        QCOMPARE(whileTried, QList<QList<bool>>(ports.size(), QList<bool>(actions.size(), false)));
        QCOMPARE(enabledStates(actions), before);
    }

    void busyPortIsNotOpened()
    {
        Simulators simulators;
        const sim::SimulatedDevice& held = simulators.add(true);
        const HolderProcess holder("/dev/" + held.portName());
        {
            BoxDriver boxes(yesThenOk());
            QVERIFY(autoConnect({candidate(held), candidate(device())}));
            QCOMPARE(describeBoxes(boxes.seen).mid(1), QStringList{"Versão: 2.7 [OK]"});
            QCOMPARE(portForm().combo_porta->currentText(), windows->port());
        }
        BoxDriver boxes(yesThenOk());
        QVERIFY(autoConnect({candidate(held)}));
        QCOMPARE(boxes.seen.value(1).detail, QString::fromStdString(held.portName()) +
                                                 ": ocupada pelo programa sleep, não tentada");
        QCOMPARE(held.receivedFrames().size(), 0u);
    }

    // Cancelar in the window that tells which port is tried, over a session on its own thread:
    // the query under way stops at its next attempt, and no port after it is asked.
    void cancelStopsTheQueryAndTheNextPort()
    {
        Simulators simulators;
        const sim::SimulatedDevice& silent = simulators.add(false);
        const sim::SimulatedDevice& answering = simulators.add(true);
        DeviceSession session(makeSystemSerialPort());
        SettingsDocument document;
        PortWindow port(session, document);
        BoxDriver boxes(yesThenOk());
        QString shown;
        QTimer cancel;
        QObject::connect(&cancel, &QTimer::timeout, &cancel, [&] {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (progress == nullptr || !progress->isVisible() || silent.receivedFrames().empty())
                return;
            shown = progress->labelText();
            progress->findChild<QPushButton*>()->click();
        });
        cancel.start(5);
        std::optional<bool> triedPorts;
        port.connectAutomatically({candidate(silent), candidate(answering)},
                                  [&](bool tried) { triedPorts = tried; });
        QTRY_VERIFY_WITH_TIMEOUT(triedPorts.has_value(), 20000);
        QVERIFY(*triedPorts);
        QCOMPARE(boxes.seen.size(), 1); // the question only
        QVERIFY2(silent.receivedFrames().size() < 3, "the query went on after Cancelar");
        QCOMPARE(answering.receivedFrames().size(), 0u);
        QVERIFY(!session.portOpen());
        QVERIFY(!document.connection().has_value());
        QVERIFY2(shown.startsWith("Tentando a porta "), qPrintable(shown));
    }
};

int main(int argc, char** argv)
{
    return runShellTest<AutoConnectTest>(argc, argv);
}

#include "tst_auto_connect.moc"
