// The session's requests and its live readout, run inline: each request has run to its end
// when the call returns.

#include "SessionTest.h"
#include "TestFrames.h"

#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

// The result of a request that has run; none when it has not, which inline is a fault.
template <typename Result> std::optional<Result> ran(const QFuture<Result>& future)
{
    // QFuture::result() waits for a future that has not finished, so asking first turns a request
    // that did not run inline into an empty optional, which a check can report, instead of a hang.
    if (!future.isFinished())
        return std::nullopt;
    return future.result();
}

// QByteArray::fromHex skips characters that are not hex digits, so frames can be written with
// spaces between their bytes.
Bytes fromHex(const char* hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    return Bytes(bytes.begin(), bytes.end());
}

// Frames are compared as text so that a failed QCOMPARE prints both in readable form, for example
// "F3 00 00 64".
QByteArray hexOf(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()))
        .toHex(' ')
        .toUpper();
}

// Turns the fixed-size window into the Bytes that requestFrame takes as a frame's data.
Bytes bytesOf(const LiveWindowBytes& window)
{
    return Bytes(window.begin(), window.end());
}

// One live read of the readout.
void tickReadout(SessionFixture& f)
{
    // Inline, the read has ended by the time tick() returns, so stopping here cuts nothing short.
    // Starting anew on each call also lets a case read again after a failed tick, which stops the
    // readout by itself.
    f.session->startLiveReadout();
    f.ticks->tick();
    f.session->stopLiveReadout();
}

// What a read's request carries as its data bytes: the requests asked, the last one's frame.
struct CarriedBytes {
    const char* name;
    // Sends the requests in order; the answers to the earlier ones set up the buffer whose
    // contents the last one should carry.
    void (*ask)(SessionFixture& f);
    // Called after ask, with the fixture, because some expected frames are built from what the
    // simulated module's RAM holds.
    Bytes (*lastFrame)(const SessionFixture& f);
};

const CarriedBytes CarriedBytesCases[] = {
    {"a settings read carries the window's copy of the block",
     [](SessionFixture& f) {
         // Fills the 25 bytes with 0x10 up to 0x28, values that differ from one another, so a
         // shifted or shortened copy would show in the frame.
         SettingsBytes windowCopy{};
         for (std::size_t i = 0; i < windowCopy.size(); ++i)
             windowCopy[i] = std::uint8_t(0x10 + i);
         f.session->readSettings(windowCopy);
     },
     [](const SessionFixture&) {
         // After F3 come command 01, address 00 01 and count 19, which is 25 in decimal: the "1 1
         // 25" of the request lists. The 25 data bytes follow, then one closing byte.
         return fromHex("F3 01 00 01 19 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F 20 21 22 "
                        "23 24 25 26 27 28 E0");
     }},
    {"a settings read into a block of its own carries zeros",
     [](SessionFixture& f) {
         // The first read passes a block that is not zeros. The second passes none, and its zeros
         // show that nothing of the first is carried over.
         f.session->readSettings(f.device.settings());
         f.session->readSettings();
     },
     [](const SessionFixture&) { return requestFrame(ReadSettings, 1, Bytes(25)); }},
    {"the readout's read carries the window Ler read at 72",
     [](SessionFixture& f) {
         // The answer for 72 goes into the readout's buffer, so the next tick asks for 67 while
         // carrying the bytes of 72.
         f.session->readLiveWindow(LiveWindow::At72, LiveBuffer::Readout);
         tickReadout(f);
     },
     [](const SessionFixture& f) { return requestFrame(ReadRam, 67, bytesOf(f.ramAt(72))); }},
    {"Ler's read at 72 carries the readout's last window",
     [](SessionFixture& f) {
         // The same sharing the other way round: the tick's answer for 67 is what the request for
         // 72 carries.
         tickReadout(f);
         f.session->readLiveWindow(LiveWindow::At72, LiveBuffer::Readout);
     },
     [](const SessionFixture& f) { return requestFrame(ReadRam, 72, bytesOf(f.ramAt(67))); }},
    {"an unanswered read leaves the buffer as the last answer left it",
     [](SessionFixture& f) {
         // The buffer holds 72 when the tick's answer arrives with a bad CRC. Had that answer been
         // stored, the last request would carry something other than the bytes of 72.
         f.session->readLiveWindow(LiveWindow::At72, LiveBuffer::Readout);
         f.device.setFault({sim::Fault::Kind::BadCrc});
         tickReadout(f);
         f.device.setFault({});
         tickReadout(f);
     },
     [](const SessionFixture& f) { return requestFrame(ReadRam, 67, bytesOf(f.ramAt(72))); }},
    {"the progress window's read carries a buffer of its own",
     [](SessionFixture& f) {
         // The tick first fills the readout's buffer with 67, so the zeros expected in the last
         // frame can come only from a separate buffer.
         tickReadout(f);
         f.session->readLiveWindow(LiveWindow::At72, LiveBuffer::Own);
     },
     [](const SessionFixture&) { return requestFrame(ReadRam, 72, Bytes(10)); }},
    {"the progress window's read leaves the readout's buffer",
     [](SessionFixture& f) {
         // The middle read's answer, 72, must not reach the readout's buffer: the last request
         // still carries 67 from the tick.
         tickReadout(f);
         f.session->readLiveWindow(LiveWindow::At72, LiveBuffer::Own);
         f.session->readLiveWindow(LiveWindow::At72, LiveBuffer::Readout);
     },
     [](const SessionFixture& f) { return requestFrame(ReadRam, 72, bytesOf(f.ramAt(67))); }},
    {"the status read carries the poll's buffer",
     [](SessionFixture& f) {
         // Three bytes are passed but the request's count is 2, so 40 and 07 are carried and FF
         // stays out of the frame.
         f.session->readProgramStatus({0x40, 0x07, 0xFF});
     },
     [](const SessionFixture&) { return fromHex("F3 00 00 64 02 40 07 4E"); }},
};

} // namespace

class RequestsTest : public QObject {
    Q_OBJECT

    std::optional<SessionFixture> f;
    DeviceSession& session() { return *f->session; }

    void open()
    {
        // Opening also asks the module for its version, so frame 0 is that query and the tests
        // that call this count their own requests from 1.
        const std::optional<OpenResult> opened = ran(session().openPort(f->port()));
        QVERIFY(opened && opened->ok);
    }

private Q_SLOTS:
    // A new fixture for each test gives it an unused device, with no faults set and a frame count
    // that starts at zero.
    void init() { f.emplace(Executor::Inline); }
    void cleanup() { f.reset(); }

    void eachRequestSendsItsFrameAndCarriesTheAnswer()
    {
        // Set before the port is opened, since opening is what reads the version.
        f->device.setVersion({2, 7});
        const std::optional<OpenResult> opened = ran(session().openPort(f->port()));
        // These are separate facts: opened->opened() says the port could be opened, ok that the
        // module answered too, and portOpen that the port is still open afterwards.
        QVERIFY(opened && opened->ok && opened->portOpen && opened->opened->opened());
        QCOMPARE(opened->bytes, (FirmwareVersion{2, 7}));
        QVERIFY(session().portOpen());

        const std::optional<SettingsRead> settings = ran(session().readSettings());
        QVERIFY(settings && settings->ok);
        QCOMPARE(settings->bytes, f->device.settings());

        // One byte of the block just read is changed, and the whole block is compared afterwards,
        // so a write that disturbed any other byte would fail too.
        SettingsBytes changed = settings->bytes;
        changed[settings::AdjustTime] = 143;
        QVERIFY(ran(session().writeSettings(changed))->ok);
        QCOMPARE(f->device.settings(), changed);

        // The mixture has a request of its own but is a byte of the settings block: writing 40
        // alone must show up in the device's block.
        QVERIFY(ran(session().writeMixture(40))->ok);
        QCOMPARE(f->device.settings()[settings::MixtureCorrection], 40);
        const std::optional<MixtureRead> mixture = ran(session().readMixture());
        QVERIFY(mixture && mixture->ok);
        QCOMPARE(mixture->bytes, 40);

        for (const LiveWindow window : {LiveWindow::At67, LiveWindow::At72}) {
            const std::optional<LiveWindowRead> live =
                ran(session().readLiveWindow(window, LiveBuffer::Readout));
            QVERIFY(live && live->ok);
            QCOMPARE(live->bytes, f->ramAt(window == LiveWindow::At67 ? 67 : 72));
        }

        // Starting the map learning sets a bit in the first status byte and the reset clears it,
        // so the status is read after both.
        QVERIFY(ran(session().programMode(ProgramMap))->ok);
        const std::optional<ProgramStatusRead> status = ran(session().readProgramStatus({}));
        QVERIFY(status && status->ok);
        QVERIFY(status->bytes[0] & programStatus::MapLearningRunning);
        QVERIFY(ran(session().programMode(ProgramReset))->ok);
        QVERIFY(
            !(ran(session().readProgramStatus({}))->bytes[0] & programStatus::MapLearningRunning));

        const std::optional<RequestOutcome> closed = ran(session().closePort());
        QVERIFY(closed && closed->ok && !closed->portOpen);
        QVERIFY(!session().portOpen());
        // The read after closing fails without sending anything, which is why the list below ends
        // with the second status read.
        const std::optional<SettingsRead> afterClose = ran(session().readSettings());
        QVERIFY(afterClose && !afterClose->ok);
        QCOMPARE(afterClose->error, LinkError::PortClosed);
        // A failed read gives a zeroed block, not the one an earlier read returned.
        QCOMPARE(afterClose->bytes, SettingsBytes{});

        // Command, address and count, as the device's protocol has them.
        QCOMPARE(f->requestsSince(0),
                 (QStringList{"3 1 1", "1 1 25", "4 1 25", "4 3 1", "1 3 1", "0 67 10", "0 72 10",
                              "13 1 1", "0 100 2", "13 1 1", "0 100 2"}));
    }

    void openThatFailsSaysWhy()
    {
        // A port that does not exist gives two reasons: the outcome of opening holds the cause,
        // while the link's error is just PortClosed.
        const std::optional<OpenResult> missing =
            ran(session().openPort(QStringLiteral("/dev/zelvo-no-such-port")));
        QVERIFY(missing && !missing->ok && !missing->portOpen);
        QCOMPARE(missing->opened->cause, OpenOutcome::Cause::NoSuchPort);
        QCOMPARE(missing->error, LinkError::PortClosed);

        // Opened, but no module answered there: the port is closed without being asked to.
        f->device.setFault({sim::Fault::Kind::Silent});
        const std::optional<OpenResult> silent = ran(session().openPort(f->port()));
        QVERIFY(silent && !silent->ok && !silent->portOpen && silent->opened->opened());
        QCOMPARE(silent->error, LinkError::NoReply);
        QVERIFY(!session().portOpen());
        const std::optional<SettingsRead> after = ran(session().readSettings());
        QVERIFY(after && !after->ok);
        QCOMPARE(after->error, LinkError::PortClosed);
        // All three version queries are the attempts of the silent open. Neither the missing port
        // nor the read after the close sent a frame.
        QCOMPARE(f->requestsSince(0), (QStringList{"3 1 1", "3 1 1", "3 1 1"}));
    }

    void pulledCableClosesThePort()
    {
        open();
        // Unlike a module that stays silent, a device that has gone is reported as DeviceGone, and
        // the failed request itself closes the port.
        f->device.stop();
        const std::optional<SettingsRead> settings = ran(session().readSettings());
        QVERIFY(settings && !settings->ok && !settings->portOpen);
        QCOMPARE(settings->error, LinkError::DeviceGone);
        QVERIFY(!session().portOpen());
    }

    void liveReadoutReportsEachTickAndAFailedOneStopsItForGood()
    {
        open();
        QSignalSpy reads(&session(), &DeviceSession::liveRead);
        QSignalSpy failures(&session(), &DeviceSession::liveReadFailed);
        QVERIFY(!f->ticks->active());
        session().startLiveReadout();
        QVERIFY(session().liveReadoutRunning());

        QVERIFY(f->ticks->tick());
        QCOMPARE(reads.count(), 1);
        QCOMPARE(reads.at(0).at(0).value<LiveWindowBytes>(), f->ramAt(67));

        f->device.setFault({sim::Fault::Kind::Silent});
        // tick() tells whether the ticks were running, not how the read went: it gives true here
        // although the read fails.
        QVERIFY(f->ticks->tick());
        QCOMPARE(failures.count(), 1);
        QCOMPARE(failures.at(0).at(0).value<LinkError>(), LinkError::NoReply);
        QVERIFY(!session().liveReadoutRunning());

        // It does not try again by itself, not even once the module answers.
        f->device.setFault({});
        QVERIFY(!f->ticks->tick());
        // Counted after the version query: one answered read, then the three attempts of the
        // failed one. The tick after the stop added none.
        QCOMPARE(f->requestsSince(1), (QStringList{"0 67 10", "0 67 10", "0 67 10", "0 67 10"}));

        session().startLiveReadout();
        QVERIFY(f->ticks->tick());
        QCOMPARE(reads.count(), 2);
        QCOMPARE(failures.count(), 1);
        session().stopLiveReadout();
        QVERIFY(!f->ticks->tick());
        // The version query, one answered read, three silent attempts and one read after the
        // restart make 1 + 1 + 3 + 1 = 6 frames.
        QCOMPARE(f->frames(), 6u);
    }

    void readsCarryTheBufferTheirAnswerGoesTo_data()
    {
        QTest::addColumn<int>("row");
        // A row holds just the index into the table, so the cases' function pointers need not pass
        // through QTest's data columns.
        for (int row = 0; row < int(std::size(CarriedBytesCases)); ++row)
            QTest::newRow(CarriedBytesCases[row].name) << row;
    }

    void readsCarryTheBufferTheirAnswerGoesTo()
    {
        QFETCH(int, row);
        const CarriedBytes& c = CarriedBytesCases[row];
        // Windows told apart from each other and from zeros, or a case would show nothing.
        QVERIFY(f->ramAt(67) != f->ramAt(72) && f->ramAt(72) != LiveWindowBytes{});
        open();
        c.ask(*f);
        // Only the last frame matters; those before it are the case's preparation.
        const auto received = f->device.receivedFrames();
        QCOMPARE(hexOf(received.back()), hexOf(c.lastFrame(*f)));
    }

    // The chart and the log see every live window read, whoever asked for it.
    void everyLiveWindowReadIsAnnounced()
    {
        open();
        QSignalSpy reads(&session(), &DeviceSession::liveWindowRead);
        QSignalSpy losses(&session(), &DeviceSession::liveWindowLost);
        // This checks that the request ran to its end, not that it succeeded; the signal counts
        // below tell the two apart.
        QVERIFY(ran(session().readLiveWindow(LiveWindow::At72, LiveBuffer::Readout)));
        session().startLiveReadout();
        QVERIFY(f->ticks->tick());
        QCOMPARE(reads.count(), 2);
        QCOMPARE(reads.at(0).at(0).value<LiveWindow>(), LiveWindow::At72);
        QCOMPARE(reads.at(0).at(1).value<LiveWindowBytes>(), f->ramAt(72));
        QCOMPARE(reads.at(1).at(0).value<LiveWindow>(), LiveWindow::At67);
        QCOMPARE(reads.at(1).at(1).value<LiveWindowBytes>(), f->ramAt(67));

        f->device.setFault({sim::Fault::Kind::Silent});
        QVERIFY(f->ticks->tick());
        QVERIFY(ran(session().readLiveWindow(LiveWindow::At72, LiveBuffer::Readout)));
        QVERIFY(ran(session().readSettings()));
        // The failed tick and the failed read of 72 count as one loss each, however many attempts
        // they took. The settings read fails as well but is no live window, so it adds none.
        QCOMPARE(losses.count(), 2);
        QCOMPARE(reads.count(), 2);
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(RequestsTest)
#include "tst_requests.moc"
