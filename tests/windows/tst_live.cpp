// The periodic live readout against the simulator: the values it shows, and a lost link.

#include "ModalScript.h"
#include "ProgrammingDialog.h"
#include "WindowsTest.h"

#include "DeviceCommands.h"
#include "LiveDataMap.h"
#include "NumberText.h"

#include <QScopeGuard>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

// Matches a frame by its five header bytes and its length. The size is compared first, so
// std::equal never runs past the end of a short frame. For the ten bytes at 67 to 76 a frame has 5
// + 10 + 1 = 16 bytes.
bool isPeriodicRead(const std::vector<std::uint8_t>& frame)
{
    const std::vector<std::uint8_t> header{0xF3, ReadRam, 0, exchange::LiveWindowPeriodic,
                                           exchange::LiveWindowCount};
    return frame.size() == header.size() + exchange::LiveWindowCount + 1 &&
           std::equal(header.begin(), header.end(), frame.begin());
}

enum class Loss { CablePulled, Silent, BadCrc };

} // namespace

// Lets addColumn and QFETCH carry a Loss inside a QVariant. The macro specialises a Qt template,
// so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Loss)

class LiveTest : public WindowsTest {
    Q_OBJECT

    QStringList liveFields()
    {
        // Same order as fieldsForTheDevice(), since the two lists are compared position by
        // position.
        return {main().atual_temp->text(), main().atual_map->text(), main().atual_lambda->text(),
                main().atual_corr->text(), main().atual_rpm->text(), main().atual_inj->text()};
    }

    // The fields for the bytes at device addresses 67 to 76, the engine speed at factor (0 for
    // none), the decimals with point.
    QStringList fieldsForTheDevice(std::int32_t factor, QChar point)
    {
        // Takes the simulator's memory as it is at the moment of the call, so call this after
        // setting the clock and before the tick that is to show it. The texts come from the same
        // conversion functions the test includes from the program: what is checked is which bytes
        // reach which field, not the conversions themselves.
        const sim::Ram ram = windows->device.ram();
        LiveWindowBytes window;
        std::copy_n(ram.begin() + exchange::LiveWindowPeriodic, window.size(), window.begin());
        const SensorTexts sensors = readSensors(LiveWindow::At67, window);
        return {sensors.temperature,
                shownDecimal(sensors.map, point),
                sensors.lambda,
                sensors.correction,
                readEngineSpeed(window, factor),
                shownDecimal(readInjectionTime(window), point)};
    }

    std::size_t periodicReads()
    {
        const auto frames = windows->device.receivedFrames();
        return std::size_t(std::count_if(frames.begin(), frames.end(), isPeriodicRead));
    }

private Q_SLOTS:
    // Runs before each data row, which puts the clock back after a row that moved it to ten
    // minutes.
    void init()
    {
        clock.set(5s); // a cold engine
        setUpWindows();
    }

    void cleanup() { tearDownWindows(); }

    // factorText is what the document is given, factor what the expected engine speed is computed
    // with; "x" is therefore paired with 0.
    void readoutShowsTheWindowAt67_data()
    {
        QTest::addColumn<QString>("factorText");
        QTest::addColumn<int>("factor");
        QTest::addColumn<QLocale>("locale");
        const QLocale c = QLocale::c();
        QTest::newRow("factor 1") << "1" << 1 << c;
        QTest::newRow("factor 2") << "2" << 2 << c;
        QTest::newRow("factor 8") << "8" << 8 << c;
        QTest::newRow("factor 0: no engine speed") << "0" << 0 << c;
        QTest::newRow("factor not an integer: no engine speed") << "x" << 0 << c;
        // MAP and injection time with the fields' comma.
        QTest::newRow("pt_BR") << "1" << 1 << QLocale(QLocale::Portuguese, QLocale::Brazil);
    }

    // Programar closed with Cancelar starts the readout without a Ler.
    void readoutShowsTheWindowAt67()
    {
        QFETCH(QString, factorText);
        QFETCH(int, factor);
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        // A failing QVERIFY or QCOMPARE returns from the function at once; the guard still resets
        // the default locale then, so the next rows don't inherit the comma.
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        const QChar point = locale.decimalPoint().front();
        {
            BoxDriver boxes;
            windows->connectTo(windows->port());
        }
        // Counted after connecting, so that the connection's own frames stay out of the check at
        // the end.
        const std::size_t framesBefore = windows->framesSent();
        document().setEngineSpeedFactor(factorText);
        // Set up before the click, because the click returns only once the dialog has been closed.
        const ModalScript cancelar({{[this] { return programmingDialog().isVisible(); },
                                     [this] { programmingForm().button_Cancel->click(); }}});
        main().prog->click();
        QVERIFY(readoutRunning());

        // The expected texts are taken before the tick, from the memory the tick is about to read.
        const QStringList cold = fieldsForTheDevice(factor, point);
        QVERIFY(windows->tickReadout());
        QCOMPARE(liveFields(), cold);
        clock.set(10min);
        const QStringList warm = fieldsForTheDevice(factor, point);
        // Without a difference between the two, a readout that stopped updating after its first
        // tick would pass the next comparison.
        QVERIFY(warm != cold);
        QVERIFY(windows->tickReadout());
        QCOMPARE(liveFields(), warm);

        // Every frame since the connection must be a periodic read: opening Programar, leaving it
        // with Cancelar and setting the factor send nothing of their own.
        const auto frames = windows->device.receivedFrames();
        QVERIFY(
            std::all_of(frames.begin() + qsizetype(framesBefore), frames.end(), isPeriodicRead));
        QCOMPARE(main().sync->color(), StatusLight::Color::Red); // only Ler turns it lime
    }

    void lostLinkStopsTheReadoutWithOneMessage_data()
    {
        // Each way of losing the link goes with the cause the message has to give for it.
        QTest::addColumn<Loss>("loss");
        QTest::addColumn<QString>("said"); // below the message, after what the module holds
        QTest::newRow("cable pulled")
            << Loss::CablePulled << "A porta sumiu: o cabo foi desconectado.";
        QTest::newRow("device silent") << Loss::Silent << "O módulo não respondeu";
        QTest::newRow("bad CRC") << Loss::BadCrc << "As respostas do módulo chegaram com erro";
    }

    // Starts from a good Ler, breaks the link, and lets one tick run into the fault. The state
    // recorded while the message is open is then compared with the state afterwards, and last the
    // link is restored and Ler has to bring everything back.
    void lostLinkStopsTheReadoutWithOneMessage()
    {
        QFETCH(Loss, loss);
        QFETCH(QString, said);
        windows->connectAndRead();
        QVERIFY(readoutRunning());
        QCOMPARE(main().sync->color(), StatusLight::Color::Lime);
        QVERIFY(windows->tickReadout());
        // Taken after a successful tick, so the fields hold real values that the failing tick
        // could spoil.
        const QStringList lastGood = liveFields();

        // The state of the windows while the message is still open, which can't be observed once
        // the box has been answered.
        struct AtMessage {
            bool readoutRunning;
            StatusLight::Color sync;
            bool gravar;
            bool prog;
            bool ler;
            std::size_t frames;
        };
        std::optional<AtMessage> atMessage;
        {
            BoxDriver boxes([&](QMessageBox* box) {
                // Recorded before OK is clicked, and for the first box alone, so a second message
                // could not overwrite it.
                if (!atMessage)
                    atMessage = AtMessage{readoutRunning(),           main().sync->color(),
                                          main().gravar->isEnabled(), main().prog->isEnabled(),
                                          main().ler->isEnabled(),    windows->framesSent()};
                box->button(QMessageBox::Ok)->click();
            });
            switch (loss) {
            case Loss::CablePulled:
                windows->device.stop();
                break;
            case Loss::Silent:
                windows->device.setFault({sim::Fault::Kind::Silent});
                break;
            case Loss::BadCrc:
                windows->device.setFault({sim::Fault::Kind::BadCrc});
                break;
            }
            // The message is opened and answered within this call, so boxes.seen and atMessage can
            // be checked straight after it.
            QVERIFY(windows->tickReadout());
            // Has to come before the lines below, which index boxes.seen and dereference
            // atMessage.
            QVERIFY(!boxes.seen.empty() && atMessage);
            // Comparing the whole list also fails on a second message.
            QCOMPARE(describeBoxes(boxes.seen), QStringList{"Falha: Falha na Comunicação [OK]"});
            // Only the beginning is compared: the sentence on what the module holds, a line break,
            // then the cause. The detail may go on after that.
            QVERIFY(boxes.seen[0].detail.startsWith(
                QStringLiteral(
                    "A leitura dos valores instantâneos parou; ela não grava nada no módulo.\n") +
                said));
        }
        // Stopped before the message, and nothing sent while it was open or since.
        QVERIFY(!atMessage->readoutRunning);
        QCOMPARE(atMessage->sync, StatusLight::Color::Red);
        QVERIFY(!atMessage->gravar);
        QVERIFY(!atMessage->prog);
        QVERIFY(atMessage->ler);
        QVERIFY(!readoutRunning());
        // The count from inside the open box must still hold, so closing the message triggers no
        // retry.
        QCOMPARE(windows->framesSent(), atMessage->frames);
        // The failed tick neither clears the fields nor fills them from a bad answer.
        QCOMPARE(liveFields(), lastGood);

        // A new Ler restarts the readout; a pulled cable needs Config. first.
        BoxDriver boxes;
        // Connecting again enables Programar, but Gravar and the readout still wait for a Ler.
        if (loss == Loss::CablePulled) {
            windows->device.start();
            windows->connectTo(windows->port());
            QVERIFY(main().prog->isEnabled());
            QVERIFY(!main().gravar->isEnabled());
            QVERIFY(!readoutRunning());
        } else {
            // The port was not lost in these cases, so clearing the fault is enough for Ler to
            // work without connecting again.
            windows->device.setFault({});
        }
        main().ler->click();
        QVERIFY(readoutRunning());
        QCOMPARE(main().sync->color(), StatusLight::Color::Lime);
        QVERIFY(main().gravar->isEnabled());
        QVERIFY(main().prog->isEnabled());
    }
};

int main(int argc, char** argv)
{
    return runShellTest<LiveTest>(argc, argv);
}

#include "tst_live.moc"
