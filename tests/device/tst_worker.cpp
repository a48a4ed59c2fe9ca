// The session on its worker thread: results come back on the session's thread in the order
// asked, a silent module does not hold that thread, and cancelling or closing stops an
// exchange at its next attempt boundary.

#include "SessionTest.h"

#include "FrameLink.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <optional>

// Results reach the session's thread through its event loop: spin it until future finished.
#define AWAIT(future) QTRY_VERIFY_WITH_TIMEOUT((future).isFinished(), 20000)

class WorkerTest : public QObject {
    Q_OBJECT

    std::optional<SessionFixture> f;
    DeviceSession& session() { return *f->session; }
    QStringList events;

    // Notes in events that the request named name finished, and whether on this thread.
    template <typename Result> auto note(const QString& name)
    {
        return [this, name](Result result) {
            events << name + (result.ok ? QStringLiteral(" ok") : QStringLiteral(" failed")) +
                          (QThread::currentThread() == thread() ? QString()
                                                                : QStringLiteral(" elsewhere"));
        };
    }

    void openSession(LinkTiming linkTiming)
    {
        f.emplace(Executor::WorkerThread, linkTiming);
        QFuture<OpenResult> opened = session().openPort(f->port());
        AWAIT(opened);
        QVERIFY(opened.result().ok);
    }

private Q_SLOTS:
    void init()
    {
        events.clear();
        openSession(shortLinkTiming());
    }
    void cleanup() { f.reset(); }

    void resultsArriveOnTheSessionsThreadInTheOrderAsked()
    {
        session().readSettings().then(this, note<SettingsRead>(QStringLiteral("settings")));
        session()
            .writeSettings(f->device.settings())
            .then(this, note<RequestOutcome>(QStringLiteral("write")));
        session()
            .readLiveWindow(LiveWindow::At72, LiveBuffer::Readout)
            .then(this, note<LiveWindowRead>(QStringLiteral("live")));
        session().readProgramStatus({}).then(this,
                                             note<ProgramStatusRead>(QStringLiteral("status")));
        session().closePort().then(this, note<RequestOutcome>(QStringLiteral("close")));
        QVERIFY(events.isEmpty()); // asking returns before anything is answered
        QTRY_COMPARE_WITH_TIMEOUT(events.size(), 5, 20000);
        QCOMPARE(events,
                 (QStringList{"settings ok", "write ok", "live ok", "status ok", "close ok"}));
        QCOMPARE(f->requestsSince(1), (QStringList{"1 1 25", "4 1 25", "0 72 10", "0 100 2"}));
        QVERIFY(!session().portOpen());
    }

    void silentModuleLeavesTheSessionsThreadFree()
    {
        f->device.setFault({sim::Fault::Kind::Silent});
        session().readSettings().then(this, [this](SettingsRead read) {
            events << QStringLiteral("settings: %1").arg(linkErrorText(read.error));
        });
        QTimer::singleShot(0, this, [this] { events << QStringLiteral("event loop"); });
        QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, 20000);
        // The exchange took its worst case, three requests, while the event loop went on.
        QCOMPARE(events, (QStringList{"event loop", "settings: no reply after three attempts"}));
        QCOMPARE(f->requestsSince(1), (QStringList{"1 1 25", "1 1 25", "1 1 25"}));
    }

    void liveReadWaitsWhileAnotherRequestIsAskedOrRuns()
    {
        QSignalSpy reads(&session(), &DeviceSession::liveRead);
        session().startLiveReadout();
        QVERIFY(f->ticks->active());

        f->device.setFault({sim::Fault::Kind::Silent});
        QFuture<SettingsRead> settings = session().readSettings();
        QVERIFY(!f->ticks->tick()); // paused
        AWAIT(settings);
        QCOMPARE(settings.result().error, LinkError::NoReply);
        QVERIFY(f->ticks->active()); // resumed

        f->device.setFault({});
        QVERIFY(f->ticks->tick());
        QVERIFY(f->ticks->tick()); // the read of the tick before is still under way: skipped
        QTRY_COMPARE_WITH_TIMEOUT(reads.count(), 1, 20000);

        // A request asked during a live read waits for it, and the ticks wait for the request.
        QVERIFY(f->ticks->tick());
        QFuture<ProgramStatusRead> status = session().readProgramStatus({});
        QVERIFY(!f->ticks->active());
        AWAIT(status);
        QCOMPARE(reads.count(), 2);
        QVERIFY(f->ticks->active());
        QCOMPARE(f->requestsSince(1),
                 (QStringList{"1 1 25", "1 1 25", "1 1 25", "0 67 10", "0 67 10", "0 100 2"}));
    }

    // A stop must come while an attempt is under way: the tool's 350 ms an attempt leave the
    // test's polling ample time to see the first request and stop the exchange before its last.
    void cancelEndsASilentExchangeAtTheNextAttemptBoundary()
    {
        openSession(LinkTiming::standard());
        f->device.setFault({sim::Fault::Kind::Silent});
        QFuture<SettingsRead> settings = session().readSettings();
        QFuture<RequestOutcome> write = session().writeSettings(f->device.settings());
        QFuture<LiveWindowRead> live =
            session().readLiveWindow(LiveWindow::At72, LiveBuffer::Readout);
        QTRY_VERIFY_WITH_TIMEOUT(f->frames() > 1, 20000); // the read's first request is out
        const std::size_t sent = f->frames();
        QVERIFY(sent < 4);

        session().cancelPending();
        // What had not run ends at once, having sent nothing.
        QVERIFY(write.isFinished() && live.isFinished());
        QCOMPARE(write.result().error, LinkError::Stopped);
        QCOMPARE(live.result().error, LinkError::Stopped);
        AWAIT(settings);
        QCOMPARE(settings.result().error, LinkError::Stopped);
        QVERIFY(f->frames() <= sent + 1); // at most the request going out as the stop came
        QVERIFY(!f->requestsSince(1).contains(QStringLiteral("4 1 25")));

        f->device.setFault({});
        QFuture<SettingsRead> again = session().readSettings();
        AWAIT(again);
        QVERIFY(again.result().ok);
    }

    void destructionStopsTheExchangeAndFreesThePort()
    {
        openSession(LinkTiming::standard());
        f->device.setFault({sim::Fault::Kind::Silent});
        QFuture<SettingsRead> settings = session().readSettings();
        QFuture<ProgramStatusRead> status = session().readProgramStatus({});
        QTRY_VERIFY_WITH_TIMEOUT(f->frames() > 1, 20000);
        const std::size_t sent = f->frames();
        f->session.reset();
        QVERIFY(f->frames() <= sent + 1);
        QVERIFY(settings.isCanceled() && status.isCanceled());
        // The worker is gone with the link, which closed the port.
        FrameLink other(makeSystemSerialPort());
        QVERIFY(other.openPort(f->device.portName()));
    }
};

QTEST_GUILESS_MAIN(WorkerTest)
#include "tst_worker.moc"
