// The progress window's polling, prompts, completion and Cancel, against a scripted device
// that gives it any sequence of status bytes; the poll ticks, and time moves, by the test's
// hand.

#include "ManualClock.h"
#include "ModalScript.h"
#include "ProgressWindow.h"
#include "ScriptedDevicePort.h"
#include "WindowsFixture.h"

#include "DeviceCommands.h"
#include "LiveDataMap.h"

#include <QLabel>
#include <QLineEdit>
#include <QWindow>

#include <algorithm>
#include <deque>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(Learning)

namespace {

using Payload = ScriptedDevicePort::Payload;

const QString Completed = QStringLiteral("Completada: Programação Completada! [OK]");
const QString CancelQuestion =
    QStringLiteral("Aviso: Cancelar apaga a programação aprendida do módulo (MAP e Sonda/RPM). "
                   "Cancelar mesmo assim? [&Sim &Não]");
const QString Aborted = QStringLiteral("Cancelado: Programação Abortada! [OK]");

struct SeenRequest {
    std::uint8_t command;
    std::uint16_t address;
    Payload data;
};

} // namespace

// The fixture's simulator stays off: the windows talk to the scripted device instead.
class ProgressTest : public QObject, WindowsFixture {
    Q_OBJECT

    // What the device answers. The last status repeats once the others are used up.
    std::deque<std::uint8_t> statuses;
    std::optional<Payload> liveWindow = Payload(10, 0);
    int liveTicksUnanswered = 0; // the first ticks whose live reads get no reply
    bool acknowledgesProgramMode = true;

    ManualClock clock;
    std::vector<SeenRequest> requests;
    // Each tick of the window: the addresses read, a retry not repeated, and the sensor fields
    // as the tick found them.
    struct Tick {
        QList<int> addresses;
        QString fields;
    };
    QList<Tick> ticks;
    int ticksDone = 0;
    // The prompts as each status read found them, one letter a read: H both hidden, S both
    // shown, M out of step.
    QString promptsAtStatusReads;

    ProgressWindowWidgets& progress() { return progressForm(); }

    std::optional<Payload> answer(const sim::Request& request)
    {
        requests.push_back(
            {request.command, request.address, {request.data.begin(), request.data.end()}});
        switch (request.command) {
        case ReadVersion:
            return Payload{2, 7};
        case ProgramMode:
            return acknowledgesProgramMode ? std::optional(Payload{}) : std::nullopt;
        case ReadRam:
            noteRead(request.address);
            if (request.address == exchange::LiveWindowSensors)
                return ticksDone < liveTicksUnanswered ? std::nullopt : liveWindow;
            if (request.address == exchange::ProgramStatusAddress)
                return Payload{nextStatus(), 0};
            break;
        }
        return std::nullopt;
    }

    void noteRead(int address)
    {
        if (ticks.size() <= ticksDone)
            ticks.push_back({{}, sensorFields().join(u' ')});
        QList<int>& addresses = ticks[ticksDone].addresses;
        if (addresses.isEmpty() || addresses.last() != address)
            addresses << address;
    }

    std::uint8_t nextStatus()
    {
        const bool second = !progress().mensagem2->isHidden();
        const bool third = !progress().mensagem3->isHidden();
        promptsAtStatusReads += second != third ? u'M' : second ? u'S' : u'H';
        const std::uint8_t status = statuses.front();
        if (statuses.size() > 1)
            statuses.pop_front();
        return status;
    }

    qsizetype statusReads() const { return promptsAtStatusReads.size(); }

    QList<QList<int>> addressesByTick() const
    {
        QList<QList<int>> addresses;
        for (const Tick& tick : ticks)
            addresses << tick.addresses;
        return addresses;
    }

    bool silenceShown()
    {
        const QList<QLabel*> labels = progressWindow().findChildren<QLabel*>();
        return std::any_of(labels.begin(), labels.end(), [](const QLabel* label) {
            return label->isVisible() &&
                   label->text() == QStringLiteral("Sem comunicação com o módulo");
        });
    }

    QStringList sensorFields()
    {
        return {progress().atual_temp->text(), progress().atual_map->text(),
                progress().atual_lambda->text()};
    }

    // The poll's next tick, then act.
    ModalScript::Step tick(std::function<void()> act = {})
    {
        return pollTick([this, act = std::move(act)] {
            ++ticksDone;
            if (act)
                act();
        });
    }

    std::vector<ModalScript::Step> ticksInTurn(qsizetype count)
    {
        return std::vector<ModalScript::Step>(std::size_t(count), tick());
    }

    // Shows the progress window as the dialog does once the device has started procedure, plays
    // steps in it, and returns when it has closed.
    void follow(Learning procedure, std::vector<ModalScript::Step> steps)
    {
        promptsAtStatusReads.clear();
        requests.clear();
        ticks.clear();
        ticksDone = 0;
        const ModalScript script(std::move(steps));
        progressWindow().followProcedure(procedure, QStringLiteral("Programando"));
        QVERIFY(script.finished());
        QVERIFY(!script.timedOut());
    }

    void expectClosed()
    {
        QVERIFY(!progressWindow().isVisible());
        QVERIFY(!pollTicks().active());
        QVERIFY(progress().mensagem2->isHidden());
        QVERIFY(progress().mensagem3->isHidden());
    }

private Q_SLOTS:
    void init()
    {
        statuses = {0x00};
        liveWindow = Payload(10, 0);
        liveTicksUnanswered = 0;
        acknowledgesProgramMode = true;
        clock.set(0ms);
        sessionClock = clock.steady();
        open(std::make_unique<ScriptedDevicePort>(
            [this](const sim::Request& request) { return answer(request); }));
        BoxDriver boxes;
        connectTo(QStringLiteral("scripted"));
        QVERIFY(document().connection().has_value());
    }

    void cleanup() { tearDown(); }

    void statusSequences_data()
    {
        QTest::addColumn<Learning>("procedure");
        QTest::addColumn<QByteArray>("sequence");
        QTest::addColumn<QString>("prompts");
        const Learning map = Learning::Map;
        const Learning lambda = Learning::LambdaRpm;
        QTest::newRow("MAP: the prompts blink while asked for")
            << map << QByteArray::fromHex("03030300") << "HSHS";
        QTest::newRow("MAP: 0x01 keeps them shown")
            << map << QByteArray::fromHex("0301010300") << "HSSSH";
        QTest::newRow("MAP: 0x01 keeps them hidden")
            << map << QByteArray::fromHex("010100") << "HHH";
        QTest::newRow("MAP: 0x41 keeps them") << map << QByteArray::fromHex("034100") << "HSS";
        QTest::newRow("MAP: completed on 0x40") << map << QByteArray::fromHex("40") << "H";
        QTest::newRow("MAP: completed on 0x02 while shown")
            << map << QByteArray::fromHex("0302") << "HS";
        QTest::newRow("lambda/RPM: completed on 0x01")
            << lambda << QByteArray::fromHex("01") << "H";
        QTest::newRow("lambda/RPM: completed on 0x02")
            << lambda << QByteArray::fromHex("02") << "H";
        QTest::newRow("lambda/RPM: runs on 0x40, 0xFF, 0x43, never prompts")
            << lambda << QByteArray::fromHex("40ff4300") << "HHHH";
    }

    void statusSequences()
    {
        QFETCH(Learning, procedure);
        QFETCH(QByteArray, sequence);
        QFETCH(QString, prompts);
        statuses.assign(sequence.begin(), sequence.end());
        bool pollingDuringMessage = true;
        BoxDriver boxes([&](QMessageBox* box) {
            pollingDuringMessage = pollTicks().active();
            box->button(QMessageBox::Ok)->click();
        });

        // One tick a status: the last completes.
        follow(procedure, ticksInTurn(sequence.size()));

        QCOMPARE(promptsAtStatusReads, prompts);
        QCOMPARE(describeBoxes(boxes.seen), QStringList{Completed});
        QVERIFY(!pollingDuringMessage);
        expectClosed();
        // Each tick reads the live window at 72, then the status; none after completion.
        QCOMPARE(requests.size(), 2 * std::size_t(sequence.size()));
        for (std::size_t i = 0; i < requests.size(); ++i) {
            const bool live = i % 2 == 0;
            QCOMPARE(requests[i].command, std::uint8_t(ReadRam));
            QCOMPARE(requests[i].address,
                     live ? exchange::LiveWindowSensors : exchange::ProgramStatusAddress);
            QCOMPARE(requests[i].data.size(),
                     std::size_t(live ? exchange::LiveWindowCount : exchange::ProgramStatusCount));
        }
    }

    // A tick's two reads share one buffer: the status request carries the first two bytes of
    // the window just read; the live read, its buffer not yet filled, zeros.
    void theStatusReadCarriesTheWindowJustRead()
    {
        liveWindow = Payload{0x40, 0x07, 0x80, 0x66, 0x80, 0xaa, 0xaa, 0xaa, 0xaa, 0xaa};
        statuses = {0x00};
        BoxDriver boxes;

        follow(Learning::Map, {tick()});

        QCOMPARE(requests.size(), std::size_t(2));
        QVERIFY(requests[0].data == Payload(exchange::LiveWindowCount, 0));
        QVERIFY(requests[1].data == (Payload{0x40, 0x07}));
    }

    void showsTheSensorsOfTheWindowAt72_data()
    {
        QTest::addColumn<QByteArray>("window");
        QTest::addColumn<QStringList>("fields");
        // 72..81: correction (not shown), unused, temperature, MAP, lambda, five unused.
        QTest::newRow("cold, 1.00 V, 2509 mV")
            << QByteArray::fromHex("ffaaff6680aaaaaaaaaa") << QStringList{"-65", "1.00", "2509"};
        QTest::newRow("negative zero degrees, full scale")
            << QByteArray::fromHex("40aabeff01aaaaaaaaaa") << QStringList{"0", "2.50", "19"};
        QTest::newRow("hottest, lowest")
            << QByteArray::fromHex("00aa0001ffaaaaaaaaaa") << QStringList{"1990", "0.01", "5000"};
    }

    void showsTheSensorsOfTheWindowAt72()
    {
        QFETCH(QByteArray, window);
        QFETCH(QStringList, fields);
        liveWindow = Payload(window.begin(), window.end());
        BoxDriver boxes;
        follow(Learning::LambdaRpm, {tick()});
        QCOMPARE(sensorFields(), fields);
    }

    // A live read left unanswered ends the tick: a silent device then holds the window up for
    // one exchange a tick, not two.
    void anUnansweredLiveReadEndsTheTick()
    {
        BoxDriver boxes;
        liveWindow = Payload{0xFF, 0xAA, 0xFF, 0x66, 0x80, 0, 0, 0, 0, 0};
        follow(Learning::LambdaRpm, {tick()});
        const QString first = QStringLiteral("-65 1.00 2509");
        QCOMPARE(sensorFields().join(u' '), first);

        liveWindow = Payload(10, 0);
        liveTicksUnanswered = 2;
        statuses = {0x40, 0x00};
        follow(Learning::LambdaRpm, ticksInTurn(4));

        QCOMPARE(addressesByTick(), (QList<QList<int>>{{72}, {72}, {72, 100}, {72, 100}}));
        QStringList fields;
        for (const Tick& tick : ticks)
            fields << tick.fields;
        // They stand still until a live read is answered.
        QCOMPARE(fields, (QStringList{first, first, first, "1990 0.00 0"}));
        QCOMPARE(describeBoxes(boxes.seen), (QStringList{Completed, Completed}));
        expectClosed();
    }

    // The window says so once the device has not answered for more than 3 s since the start,
    // and stays open for Cancel; an answer clears it.
    void aSilentDeviceIsShownUntilItAnswers()
    {
        liveWindow.reset();
        statuses = {0x01};
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        QList<bool> shownAtTicks;
        QList<QList<int>> readWhileSilent;
        std::vector<ModalScript::Step> steps;
        for (const auto at : {1000ms, 2000ms, 3000ms, 3500ms})
            steps.push_back(tick([&, at] {
                shownAtTicks << silenceShown();
                clock.set(at); // when the next tick comes
            }));
        steps.push_back(tick([&] {
            shownAtTicks << silenceShown();
            readWhileSilent = addressesByTick();
            liveWindow = Payload(10, 0);
            clock.set(4000ms);
        }));
        steps.push_back(tick([&] {
            shownAtTicks << silenceShown();
            QVERIFY(statusReads() > 0);
            clickLater(progress().button_Cancel);
        }));

        follow(Learning::Map, std::move(steps));

        // The ticks at 0, 1, 2, 3, 3.5 and 4 s; the last one answered.
        QCOMPARE(shownAtTicks, (QList<bool>{false, false, false, false, true, false}));
        QCOMPARE(readWhileSilent, QList<QList<int>>(5, {72}));
        QCOMPARE(describeBoxes(boxes.seen), (QStringList{CancelQuestion, Aborted}));
        expectClosed();
        QVERIFY(!silenceShown());
    }

    void cancel_data()
    {
        QTest::addColumn<bool>("enterKey");
        QTest::addColumn<bool>("acknowledged");
        QTest::addColumn<QStringList>("messages");
        const QStringList aborted{CancelQuestion, Aborted};
        // The reset may have reached the module or not: either way the user hears it.
        const QStringList asked{CancelQuestion, "Falha: Falha na Comunicação [OK]"};
        QTest::newRow("button, device acknowledges") << false << true << aborted;
        QTest::newRow("button, no reply") << false << false << asked;
        QTest::newRow("Enter, device acknowledges") << true << true << aborted;
        QTest::newRow("Enter, no reply") << true << false << asked;
    }

    void cancel()
    {
        QFETCH(bool, enterKey);
        QFETCH(bool, acknowledged);
        QFETCH(QStringList, messages);
        acknowledgesProgramMode = acknowledged;
        statuses = {0x03};
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        bool promptsShown = false;

        follow(Learning::Map, {tick([&] {
                   promptsShown = !progress().mensagem2->isHidden();
                   if (enterKey)
                       QTest::keyClick(&progressWindow(), Qt::Key_Return);
                   else
                       progressForm().button_Cancel->click();
               })});

        QVERIFY(promptsShown);
        QCOMPARE(describeBoxes(boxes.seen), messages);
        if (!acknowledged)
            QVERIFY(boxes.seen[1].detail.startsWith(
                QStringLiteral("O comando pode não ter chegado ao módulo.")));
        QVERIFY(!requests.empty());
        QCOMPARE(requests.back().command, std::uint8_t(ProgramMode));
        QCOMPARE(requests.back().address, exchange::ProgramModeAddress);
        QCOMPARE(requests.back().data, Payload{ProgramReset});
        expectClosed();

        // The next procedure starts with the prompts hidden.
        acknowledgesProgramMode = true;
        statuses = {0x01, 0x00};
        follow(Learning::Map, ticksInTurn(2));
        QCOMPARE(promptsAtStatusReads, QStringLiteral("HH"));
    }

    // Cancel resets everything the device has learnt: it asks, no tick runs under the question,
    // and Enter, which pressed Cancel, answers No.
    void cancelAsksFirst()
    {
        statuses = {0x01};
        bool pollingUnderABox = false;
        int questions = 0;
        BoxDriver boxes([&](QMessageBox* box) {
            pollingUnderABox = pollingUnderABox || pollTicks().active();
            if (box->button(QMessageBox::Yes) && questions++ == 0)
                QTest::keyClick(box, Qt::Key_Return);
            else
                BoxDriver::press(QMessageBox::Yes)(box);
        });
        qsizetype readsAfterNo = 0;

        follow(Learning::Map, {
                                  tick([this] {
                                      QTimer::singleShot(0, &progressWindow(), [this] {
                                          QTest::keyClick(&progressWindow(), Qt::Key_Return);
                                      });
                                  }),
                                  {[&] { return questions == 1 && pollTicks().active(); },
                                   [&] { readsAfterNo = statusReads(); }},
                                  tick([&] {
                                      QVERIFY(statusReads() > readsAfterNo);
                                      clickLater(progress().button_Cancel);
                                  }),
                              });

        QVERIFY(!pollingUnderABox);
        QCOMPARE(describeBoxes(boxes.seen), (QStringList{CancelQuestion, CancelQuestion, Aborted}));
        // One ProgramMode only: the abort after the second Yes.
        QCOMPARE(std::count_if(requests.begin(), requests.end(),
                               [](const SeenRequest& r) { return r.command == ProgramMode; }),
                 1);
        expectClosed();
    }

    void escapeAndCloseRequestLeaveItPolling()
    {
        statuses = {0x01};
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        qsizetype readsBefore = 0;
        bool openAfterwards = false;

        follow(Learning::Map, {
                                  tick([&] {
                                      QTest::keyClick(&progressWindow(), Qt::Key_Escape);
                                      progressWindow().windowHandle()->close();
                                      readsBefore = statusReads();
                                  }),
                                  tick([&] {
                                      QVERIFY(statusReads() > readsBefore);
                                      openAfterwards = progressWindow().isVisible();
                                      progressForm().button_Cancel->click();
                                  }),
                              });

        QVERIFY(openAfterwards);
        QCOMPARE(describeBoxes(boxes.seen), (QStringList{CancelQuestion, Aborted}));
        expectClosed();
    }
};

int main(int argc, char** argv)
{
    return runShellTest<ProgressTest>(argc, argv);
}

#include "tst_progress.moc"
