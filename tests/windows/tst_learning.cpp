// The learning procedures end to end against the simulator: Programar starts one, the
// progress window follows it, tick by tick as the test gives them, to completion or Cancel, and
// the next Ler shows what the device has learnt.

#include "ProgrammingDriver.h"
#include "ProgressWindow.h"
#include "WindowsTest.h"

#include "DeviceCommands.h"
#include "LiveDataMap.h"
#include "NumberText.h"

#include <QLabel>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

const QString Confirmation =
    QStringLiteral("Aviso: Confirma Programação do Zelvo !!!! [&Sim &Não]");
const QString Completed = QStringLiteral("Completada: Programação Completada! [OK]");
const QString CancelQuestion =
    QStringLiteral("Aviso: Cancelar apaga a programação aprendida do módulo (MAP e Sonda/RPM). "
                   "Cancelar mesmo assim? [&Sim &Não]");
// The progress window's reads, by their first bytes: F3, ReadRam, address, count.
const QString LiveReadAt72 = QStringLiteral("f30000480a");
const QString StatusRead = QStringLiteral("f300006402");

// The simulator's procedures: lambda/RPM learning takes 20 s, MAP learning 30 s and asks for
// the driver's actions in its middle third.
constexpr auto Start = 60s;
constexpr auto LambdaRpmEnd = Start + 20s;
constexpr auto MapUnderLoad = Start + 10s;
constexpr auto MapIdleAgain = Start + 20s;
constexpr auto MapEnd = Start + 30s;

} // namespace

class LearningTest : public ProgrammingDriver {
    Q_OBJECT

    bool promptsShown()
    {
        return !progressForm().mensagem2->isHidden() && !progressForm().mensagem3->isHidden();
    }

    bool promptsHidden()
    {
        return progressForm().mensagem2->isHidden() && progressForm().mensagem3->isHidden();
    }

    std::size_t statusReads() const
    {
        const QStringList frames = framesReceived(windows->device);
        return std::size_t(std::count_if(frames.begin(), frames.end(), [](const QString& frame) {
            return frame.startsWith(StatusRead);
        }));
    }

    // The poll's next tick, then act.
    ModalScript::Step tick(std::function<void()> act = {})
    {
        return windows->pollTick(std::move(act));
    }

    // Programar with the learning operation confirmed, then the steps in the progress window.
    void learn(Operation operation, std::vector<ModalScript::Step> inProgress)
    {
        std::vector<ModalScript::Step> steps{
            {[this] { return dialogOpen(); }, [=, this] { pickAndConfirm(operation); }}};
        steps.insert(steps.end(), inProgress.begin(), inProgress.end());
        const ModalScript script(std::move(steps));
        main().prog->click();
        QVERIFY(script.finished());
        QVERIFY(!script.timedOut());
    }

    // The frames from the procedure's start on: ProgramMode, then only the progress window's
    // reads, the live window at 72 and the status in turn, and last the main window's read of
    // the settings for its lights.
    void expectOnlyPollingAfter(const QString& programMode)
    {
        const QStringList frames = framesReceived(windows->device);
        const qsizetype start = frames.lastIndexOf(programMode);
        QVERIFY(start >= 0);
        QCOMPARE(frames.last(), separateSettingsReadHex());
        const QStringList polling = frames.mid(start + 1, frames.size() - start - 2);
        QVERIFY(!polling.isEmpty());
        QCOMPARE(polling.size() % 2, 0);
        for (qsizetype i = 0; i < polling.size(); ++i)
            QVERIFY2(polling[i].startsWith(i % 2 == 0 ? LiveReadAt72 : StatusRead),
                     qPrintable(polling[i]));
    }

    // The lights show what the device has learnt without a Ler, and Gravar without one keeps
    // it.
    void expectLearnt(std::uint8_t learntBits)
    {
        const auto light = [learntBits](std::uint8_t bit) {
            return learntBits & bit ? StatusLight::Color::Lime : StatusLight::Color::Red;
        };
        QCOMPARE(main().map_prg->color(), light(learnt::Map));
        QCOMPARE(main().rpm_prg->color(), light(learnt::LambdaRpm));
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        main().gravar->click();
        QCOMPARE(windows->device.writesAccepted(), 1u);
        QCOMPARE(windows->device.settings()[0] & (learnt::Map | learnt::LambdaRpm), learntBits);
        session().stopLiveReadout();
    }

private Q_SLOTS:
    void init()
    {
        clock.set(Start);
        setUpWindows();
        windows->connectAndRead();
        QCOMPARE(main().map_prg->color(), StatusLight::Color::Red);
        QCOMPARE(main().rpm_prg->color(), StatusLight::Color::Red);
    }

    void cleanup() { tearDownWindows(); }

    void lambdaRpmLearningRunsToCompletion()
    {
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        bool promptsEverShown = false;
        const auto notePrompts = [&] { promptsEverShown = promptsEverShown || !promptsHidden(); };

        learn(LearnLambdaRpm, {tick([&] {
                                   notePrompts();
                                   QCOMPARE(statusReads(), std::size_t(1));
                                   clock.set(LambdaRpmEnd);
                               }),
                               tick(notePrompts)});

        QCOMPARE(progressForm().mensagem->text(), QStringLiteral("Programando Sonda / RPM"));
        QCOMPARE(describeBoxes(boxes.seen), (QStringList{Confirmation, Completed}));
        QVERIFY(!promptsEverShown);
        expectOnlyPollingAfter(QStringLiteral("f30d00010101c9"));
        // The completing tick read the sensors at the final device time.
        const sim::Ram ram = windows->device.ram();
        LiveWindowBytes window;
        std::copy_n(ram.begin() + exchange::LiveWindowSensors, window.size(), window.begin());
        const SensorTexts sensors = readSensors(LiveWindow::At72, window);
        QCOMPARE(progressForm().atual_temp->text(), sensors.temperature);
        QCOMPARE(progressForm().atual_map->text(), shownDecimal(sensors.map));
        QCOMPARE(progressForm().atual_lambda->text(), sensors.lambda);
        QVERIFY(!progressWindow().isVisible());
        QVERIFY(!programmingDialog().isVisible());
        QVERIFY(readoutRunning());

        expectLearnt(learnt::LambdaRpm);
    }

    void mapLearningShowsThePromptsAndRunsToCompletion()
    {
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        QString prompts; // after each tick: H both hidden, S both shown, M out of step
        const auto notePrompts = [&] {
            prompts += promptsShown() ? u'S' : promptsHidden() ? u'H' : u'M';
        };

        learn(LearnMap, {
                            tick([&] {
                                notePrompts();
                                clock.set(MapUnderLoad);
                            }),
                            tick(notePrompts),
                            tick(notePrompts),
                            tick([&] {
                                notePrompts();
                                clock.set(MapIdleAgain);
                            }),
                            // Without the request the prompts stay as they are.
                            tick(notePrompts),
                            tick([&] {
                                notePrompts();
                                clock.set(MapEnd);
                            }),
                            tick(),
                        });

        QCOMPARE(prompts, QStringLiteral("HSHSSS"));
        QCOMPARE(progressForm().mensagem->text(), QStringLiteral("Programando Sensor MAP"));
        QCOMPARE(describeBoxes(boxes.seen), (QStringList{Confirmation, Completed}));
        QVERIFY(promptsHidden());
        expectOnlyPollingAfter(QStringLiteral("f30d00010102c0"));

        expectLearnt(learnt::Map);
    }

    // The cancel resets everything learnt, the MAP learnt before included.
    void cancelStopsTheDevicesProcedure()
    {
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        learn(LearnMap, {tick([this] { clock.set(MapEnd); }), tick()});
        QCOMPARE(main().map_prg->color(), StatusLight::Color::Lime);
        clock.set(MapEnd + 1min);

        learn(LearnLambdaRpm, {tick([this] { clickLater(progressForm().button_Cancel); })});

        QCOMPARE(
            describeBoxes(boxes.seen).mid(2),
            (QStringList{Confirmation, CancelQuestion, "Cancelado: Programação Abortada! [OK]"}));
        const QStringList frames = framesReceived(windows->device);
        QCOMPARE(frames.mid(frames.size() - 2),
                 (QStringList{"f30d00010100ce", separateSettingsReadHex()}));
        QVERIFY(!progressWindow().isVisible());
        QVERIFY(!pollTicks().active());
        clock.set(MapEnd + 2min);
        QCOMPARE(windows->device.ram()[exchange::ProgramStatusAddress], 0);
        expectLearnt(0);
    }

    // The abort cannot be sent: the window says it may not have reached the module; the
    // restarted readout then reports the loss as its own at its next tick, a read that writes
    // nothing.
    void cancelWithTheCableOut()
    {
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));

        learn(LearnMap, {tick([this] {
                  windows->device.stop();
                  clickLater(progressForm().button_Cancel);
              })});

        const QString failure = QStringLiteral("Falha: Falha na Comunicação [OK]");
        QCOMPARE(describeBoxes(boxes.seen), (QStringList{Confirmation, CancelQuestion, failure}));
        QVERIFY(boxes.seen[2].detail.startsWith(
            QStringLiteral("O comando pode não ter chegado ao módulo.")));
        QVERIFY(!progressWindow().isVisible());
        QVERIFY(!programmingDialog().isVisible());
        QVERIFY(promptsHidden());
        QVERIFY(readoutRunning());
        QVERIFY(windows->tickReadout());
        QCOMPARE(describeBoxes(boxes.seen),
                 (QStringList{Confirmation, CancelQuestion, failure, failure}));
        QVERIFY(boxes.seen[3].detail.startsWith(
            QStringLiteral("A leitura dos valores instantâneos parou; ela não grava nada no "
                           "módulo.")));
        QVERIFY(!readoutRunning());
        QCOMPARE(main().sync->color(), StatusLight::Color::Red);
    }
};

int main(int argc, char** argv)
{
    return runShellTest<LearningTest>(argc, argv);
}

#include "tst_learning.moc"
