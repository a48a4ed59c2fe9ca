// The windows over a session on its own thread, as the tool runs: while an operation waits for
// a slow module the window keeps answering, says what it waits for and takes no input that
// could change or use the settings; closing waits for a write that has gone out.

#include "ModalScript.h"
#include "StatusLine.h"
#include "WindowsTest.h"

#include <QLineEdit>
#include <QToolButton>

using namespace std::chrono_literals;

class FlowsTest : public WindowsTest {
    Q_OBJECT

    void waitUntilIdle() { QTRY_VERIFY_WITH_TIMEOUT(!mainWindow().busy(), 20000); }

private Q_SLOTS:
    void init()
    {
        // The tool's timing: the slow module's answer comes in time only within its 350 ms.
        setUpWindows(Executor::WorkerThread, LinkTiming::standard());
        windows->connectAndRead();
        waitUntilIdle();
        session().stopLiveReadout();
        device().setFault(sim::Fault{sim::Fault::Kind::Slow, 150ms});
    }
    void cleanup() { tearDownWindows(); }

    void lerSaysWhatItWaitsForAndLocksTheSettings()
    {
        SettingsBytes changed = device().settings();
        changed[settings::StartInjection] ^= 0x10;
        device().setSettings(changed);
        const QString shown = main().tempo_partida->text();

        QTest::mouseClick(main().ler, Qt::LeftButton);
        QVERIFY(mainWindow().busy());
        QCOMPARE(mainWindow().statusLine().activity(), QStringLiteral("Lendo ajustes…"));
        // Typing into a field, Gravar, the Arquivo actions: none takes effect meanwhile.
        main().tempo_partida->setFocus();
        QTest::keyClicks(main().tempo_partida, "9");
        QTest::mouseClick(main().gravar, Qt::LeftButton);
        QVERIFY(!mainWindow().menu().saveSettings->isEnabled());
        QCOMPARE(main().tempo_partida->text(), shown);

        waitUntilIdle();
        QCOMPARE(mainWindow().statusLine().activity(), QString());
        QVERIFY(mainWindow().menu().saveSettings->isEnabled());
        QCOMPARE(document().block(), changed);
        QVERIFY(main().tempo_partida->text() != shown);
        QVERIFY(readoutRunning());
    }

    // The write has gone out: the window stays until its read-back has been reported.
    void closingDuringGravarWaitsForItsOutcome()
    {
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click(); // the question, answered; the write under way
        QCOMPARE(mainWindow().statusLine().activity(), QStringLiteral("Gravando…"));
        QVERIFY(!mainWindow().close());
        QVERIFY(mainWindow().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow().isVisible(), 20000);
        QCOMPARE(describeBoxes(boxes.seen).mid(1), QStringList{"Gravação: Programação OK [OK]"});
    }
};

int main(int argc, char** argv)
{
    return runShellTest<FlowsTest>(argc, argv);
}

#include "tst_flows.moc"
