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
#include <QProgressDialog>
#include <QThreadPool>

#include <deque>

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

// Yes to the question, OK to everything after it.
BoxDriver::Response yesThenOk()
{
    return BoxDriver::press(QMessageBox::Yes);
}

} // namespace

class AutoConnectTest : public WindowsTest {
    Q_OBJECT

    // Running, but without a tick inside the test.
    void runningLiveReadout()
    {
        mainWindow().liveTimer()->setInterval(60'000);
        mainWindow().liveTimer()->start();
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
        QVERIFY(boxes.seen.value(0).text.contains("    " + windows->port() + " ("));
        QCOMPARE(describeBoxes(boxes.seen).mid(1), QStringList{"Versão: 2.7 [OK]"});
        QVERIFY(!mainWindow().liveTimer()->isActive());
        QVERIFY(main().ler->isEnabled() && main().prog->isEnabled() && !main().gravar->isEnabled());
        QVERIFY(link().connected());
    }

    void noToTheQuestionKeepsTheLiveReadout()
    {
        const Announced announced(device().portName());
        runningLiveReadout();
        BoxDriver boxes(BoxDriver::press(QMessageBox::No));
        mainWindow().menu().autoConnect->trigger();
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(mainWindow().liveTimer()->isActive());
        QCOMPARE(device().receivedFrames().size(), 0u);
        mainWindow().liveTimer()->stop();
    }

    void questionListsThePortsAndNoChangesNothing()
    {
        Simulators simulators;
        const sim::SimulatedDevice& first = simulators.add(true);
        BoxDriver boxes(BoxDriver::press(QMessageBox::No));
        QVERIFY(!portWindow().connectAutomatically({candidate(first), candidate(device())}));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].caption, QStringLiteral("Conectar automaticamente"));
        QCOMPARE(boxes.seen[0].buttonTexts, (QStringList{"&Sim", "&Não"}));
        QVERIFY(boxes.seen[0].text.contains("\n    " + QString::fromStdString(first.portName()) +
                                            " (Simulador do Zelvo (zelvo-sim))\n    " +
                                            windows->port() + " ("));
        QCOMPARE(first.receivedFrames().size(), 0u);
        QVERIFY(!link().connected());
    }

    void noCandidateIsSaidAndChangesNothing()
    {
        BoxDriver boxes;
        QVERIFY(!portWindow().connectAutomatically({}));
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
        BoxDriver boxes(yesThenOk());
        QVERIFY(portWindow().connectAutomatically(candidates));

        if (connected >= 0) {
            QCOMPARE(describeBoxes(boxes.seen).mid(1),
                     QStringList{QStringLiteral("Versão: 2.%1 [OK]").arg(connected)});
            QVERIFY(link().connected());
            QCOMPARE(portWindow().ui().combo_porta->currentText(), candidates[connected].name);
        } else {
            QCOMPARE(describeBoxes(boxes.seen).mid(1),
                     QStringList{"Falha: Nenhum módulo respondeu. [OK]"});
            QStringList outcomes;
            for (const PortEntry& port : candidates)
                outcomes << port.name + ": não respondeu";
            QCOMPARE(boxes.seen[1].detail, outcomes.join(u'\n'));
            QVERIFY(!link().connected());
        }
        QCOMPARE(portWindow().deviceAnswered(), connected >= 0);
        for (qsizetype i = 0; i < answering.size(); ++i)
            QCOMPARE(devices[i]->receivedFrames().empty(), connected >= 0 && i > connected);
    }

    void busyPortIsNotOpened()
    {
        Simulators simulators;
        const sim::SimulatedDevice& held = simulators.add(true);
        const HolderProcess holder("/dev/" + held.portName());
        {
            BoxDriver boxes(yesThenOk());
            QVERIFY(portWindow().connectAutomatically({candidate(held), candidate(device())}));
            QCOMPARE(describeBoxes(boxes.seen).mid(1), QStringList{"Versão: 2.7 [OK]"});
            QCOMPARE(portWindow().ui().combo_porta->currentText(), windows->port());
        }
        BoxDriver boxes(yesThenOk());
        QVERIFY(portWindow().connectAutomatically({candidate(held)}));
        QCOMPARE(boxes.seen.value(1).detail, QString::fromStdString(held.portName()) +
                                                 ": ocupada pelo programa sleep, não tentada");
        QCOMPARE(held.receivedFrames().size(), 0u);
    }

    // Cancelar in the window that tells which port is tried: no port after it is asked.
    void cancelStopsBeforeTheNextPort()
    {
        Simulators simulators;
        const sim::SimulatedDevice& silent = simulators.add(false);
        const sim::SimulatedDevice& answering = simulators.add(true);
        BoxDriver boxes(yesThenOk());
        QString shown;
        QTimer cancel;
        QObject::connect(&cancel, &QTimer::timeout, &cancel, [&] {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (progress == nullptr || !progress->isVisible())
                return;
            shown = progress->labelText();
            progress->cancel();
        });
        cancel.start(5);
        QVERIFY(portWindow().connectAutomatically({candidate(silent), candidate(answering)}));
        QCOMPARE(boxes.seen.size(), 1); // the question only
        QCOMPARE(answering.receivedFrames().size(), 0u);
        QVERIFY(!link().connected());
        QVERIFY(!portWindow().deviceAnswered());
        QVERIFY2(shown.startsWith("Tentando a porta "), qPrintable(shown));
    }
};

int main(int argc, char** argv)
{
    return runShellTest<AutoConnectTest>(argc, argv);
}

#include "tst_auto_connect.moc"
