// The programming dialog stays open while an operation confirmed in it runs, whatever asks it to
// close, over a session on its own thread as the tool runs: the main window then takes the
// operation's whole outcome, and the live readout waits for its end.

#include "ProgrammingDriver.h"
#include "ProgressWindow.h"
#include "WindowsTest.h"

#include "DeviceCommands.h"
#include "SettingsBlock.h"

#include <QCloseEvent>
#include <QWindow>

using namespace std::chrono_literals;

// The ways a user can ask the dialog to close; closeBy() turns each into the input that a user or
// the window system would give.
enum class ClosePath { CancelButton, OkButton, WindowManager, Escape };
// The macro specialises a Qt template and must stand at global scope, so the enum stays outside
// the unnamed namespace. It lets a ClosePath travel through a test column and QFETCH.
Q_DECLARE_METATYPE(ClosePath)

namespace {

// The simulator's procedures start at device time Start and have ended by Ended.
constexpr auto Start = 60s;
// Device time 90 s. The test jumps the clock here instead of waiting for a learning procedure.
constexpr auto Ended = Start + 30s;

QString confirmationOf(int operation)
{
    const QString question = QStringLiteral("Confirma Programação do Zelvo !!!!");
    return QStringLiteral("Aviso: %1 [&Sim &Não]")
        .arg(operation == Reset ? QStringLiteral("Resetar Programação: apaga a programação "
                                                 "aprendida do módulo (MAP e Sonda/RPM).\n") +
                                      question
                                : question);
}

// The mixture and the reset finish in the dialog; the two learning procedures finish in the
// progress window, which has its own completion message.
QString resultOf(int operation)
{
    return operation == Mixture || operation == Reset
               ? QStringLiteral("Programação: Programação OK [OK]")
               : QStringLiteral("Completada: Programação Completada! [OK]");
}

StatusLight::Color light(std::uint8_t featureByte, std::uint8_t bit)
{
    return featureByte & bit ? StatusLight::Color::Lime : StatusLight::Color::Red;
}

} // namespace

class ProgrammingCloseTest : public ProgrammingDriver {
    Q_OBJECT

    void closeBy(ClosePath path)
    {
        // Each path acts synchronously, so the caller can look at the dialog's visibility as soon
        // as this returns.
        switch (path) {
        case ClosePath::CancelButton:
            programmingForm().button_Cancel->click();
            break;
        case ClosePath::OkButton:
            programmingForm().button_OK->click();
            break;
        case ClosePath::WindowManager: { // the title bar's close button, Alt+F4
            QCloseEvent request;
            QCoreApplication::sendEvent(programmingDialog().windowHandle(), &request);
            break;
        }
        case ClosePath::Escape:
            QTest::keyClick(&programmingDialog(), Qt::Key_Escape);
            break;
        }
    }

private Q_SLOTS:
    void init()
    {
        // Set again for each row, since a learning row leaves the clock at Ended.
        clock.set(Start);
        // With the session on its own thread the window's event loop stays free during an
        // exchange, so a close request can arrive while the operation is still running.
        setUpWindows(Executor::WorkerThread);
    }
    void cleanup() { tearDownWindows(); }

    void closingWaitsForTheOperation_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<bool>("followed"); // closed while the progress window follows it
        QTest::addColumn<std::uint8_t>("learntBefore");
        QTest::addColumn<std::uint8_t>("learntAfter");
        QTest::addColumn<ClosePath>("path");
        constexpr std::uint8_t Both = learnt::Map | learnt::LambdaRpm;
        // Only the MAP row is closed under the progress window. The lambda/RPM row is closed right
        // after OK, so both moments of a learning procedure are covered.
        const struct {
            const char* name;
            int operation;
            bool followed;
            std::uint8_t learntBefore;
            std::uint8_t learntAfter;
        } operations[] = {
            {"mixture write", Mixture, false, 0, 0},
            {"reset", Reset, false, Both, 0},
            {"lambda/RPM learning starting", LearnLambdaRpm, false, 0, learnt::LambdaRpm},
            {"MAP learning followed", LearnMap, true, 0, learnt::Map},
        };
        const std::pair<const char*, ClosePath> paths[] = {
            {"Cancel", ClosePath::CancelButton},
            {"OK", ClosePath::OkButton},
            {"title bar or Alt+F4", ClosePath::WindowManager},
            {"Esc", ClosePath::Escape},
        };
        // Four operations by four paths give 16 rows, named like "reset, Esc".
        for (const auto& op : operations)
            for (const auto& [pathName, path] : paths)
                QTest::addRow("%s, %s", op.name, pathName)
                    << op.operation << op.followed << op.learntBefore << op.learntAfter << path;
    }

    void closingWaitsForTheOperation()
    {
        QFETCH(int, operation);
        QFETCH(bool, followed);
        QFETCH(std::uint8_t, learntBefore);
        QFETCH(std::uint8_t, learntAfter);
        QFETCH(ClosePath, path);
        sim::SettingsBlock block = device().settings();
        // Both learnt bits are cleared before the row's own are set, and the byte's other bits
        // stay as they were. The reset row starts with both set, so that ending at 0 shows they
        // were erased.
        block[0] = std::uint8_t((block[0] & ~(learnt::Map | learnt::LambdaRpm)) | learntBefore);
        device().setSettings(block);
        windows->connectAndRead();
        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow().busy(), 20000);
        // Stopped here, so that a readout found running at the end must have been started since.
        session().stopLiveReadout();
        const std::uint8_t mixtureBefore = device().settings()[settings::MixtureCorrection];

        // A list, not a bool: comparing it with one true also proves that closing was tried
        // exactly once.
        QList<bool> openAfterClosing;
        const auto tryToClose = [&] {
            closeBy(path);
            openAfterClosing << programmingDialog().isVisible();
        };
        bool readoutUnderProgress = false;
        std::vector<ModalScript::Step> steps{{[this] { return dialogOpen(); },
                                              [&, this] {
                                                  // The share comes first, while the mixture is still
                                                  // selected: choosing another operation disables the
                                                  // share group.
                                                  shareItem(4)->click();
                                                  operationItem(operation)->click();
                                                  // The operation waits for the module's reply once
                                                  // OK returns.
                                                  QTimer::singleShot(
                                                      0, &programmingDialog(), [&, this] {
                                                          programmingForm().button_OK->click();
                                                          // Rows that are followed leave the attempt to the
                                                          // progress window's step below.
                                                          if (!followed)
                                                              tryToClose();
                                                      });
                                              }}};
        // The mixture and the reset open no progress window, so a step waiting for one would keep
        // their script from finishing.
        if (operation == LearnLambdaRpm || operation == LearnMap) {
            steps.push_back({[this] { return progressWindow().isVisible(); },
                             [&, this] {
                                 if (followed)
                                     tryToClose();
                                 // Read before the clock moves, while the procedure is still
                                 // running on the device.
                                 readoutUnderProgress = readoutRunning();
                                 clock.set(Ended);
                             }});
            steps.push_back(windows->pollTick()); // its reads find the procedure ended
        }
        // Yes answers the confirmation; the result box, which has only OK, is closed by the same
        // driver.
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        const ModalScript script(std::move(steps));

        // The dialog is modal: the script's steps run inside this click, so the script must exist
        // before it.
        main().prog->click();
        QVERIFY(script.finished());
        QVERIFY(!script.timedOut());
        // The main window may still be busy with the session after the dialog has closed; the
        // checks below need the final state.
        QTRY_VERIFY_WITH_TIMEOUT(!mainWindow().busy(), 20000);

        QCOMPARE(openAfterClosing, QList<bool>{true});
        QVERIFY(!readoutUnderProgress);
        // Exactly one question and one result: a second OK during the operation must not start it
        // again.
        QCOMPARE(describeBoxes(boxes.seen),
                 (QStringList{confirmationOf(operation), resultOf(operation)}));
        QVERIFY(!programmingDialog().isVisible());
        QVERIFY(!progressWindow().isVisible());
        QVERIFY(readoutRunning());
        // The main window took the whole outcome: the mixture written, the lights read again.
        const sim::SettingsBlock now = device().settings();
        QCOMPARE(now[0] & (learnt::Map | learnt::LambdaRpm), learntAfter);
        // Checked both ways: the mixture row must change the byte, and the other operations must
        // leave it alone.
        QCOMPARE(now[settings::MixtureCorrection] != mixtureBefore, operation == Mixture);
        QCOMPARE(document().block()[settings::MixtureCorrection], now[settings::MixtureCorrection]);
        QCOMPARE(main().map_prg->color(), light(now[0], learnt::Map));
        QCOMPARE(main().rpm_prg->color(), light(now[0], learnt::LambdaRpm));
        session().stopLiveReadout();
    }
};

int main(int argc, char** argv)
{
    return runShellTest<ProgrammingCloseTest>(argc, argv);
}

#include "tst_programming_close.moc"
