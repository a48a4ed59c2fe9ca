// The learning job over a session on a scripted module, run inline, its poll ticked and its
// time moved by hand: what it reads on each tick and reports, how it ends, Cancelar's hold and
// the module's silence.

#include "Executors.h"
#include "LearningJob.h"
#include "ManualClock.h"
#include "ManualTicks.h"
#include "ScriptedDevicePort.h"

#include "DeviceSession.h"

#include <QSignalSpy>
#include <QTest>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

using namespace std::chrono_literals;
using namespace learning;

Q_DECLARE_METATYPE(Learning)

namespace {

using Payload = ScriptedDevicePort::Payload;

QString describe(const QFuture<LearningResult>& result)
{
    if (!result.isFinished())
        return QStringLiteral("running");
    const LearningResult ended = result.result();
    if (std::holds_alternative<Completed>(ended))
        return QStringLiteral("completed");
    if (const auto* cancelled = std::get_if<Cancelled>(&ended))
        return cancelled->resetAcknowledged ? QStringLiteral("cancelled, reset acknowledged")
                                            : QStringLiteral("cancelled, reset unacknowledged: %1")
                                                  .arg(linkErrorText(cancelled->error));
    return QStringLiteral("session gone");
}

// One letter a report: s the sensors read, d the driver's actions requested, q the module quiet
// too long, a answering again.
QChar letterOf(const LearningProgress& progress)
{
    return QStringLiteral("sdqa").at(qsizetype(progress.index()));
}

} // namespace

class LearningJobTest : public QObject {
    Q_OBJECT

    // What the module answers. The last status repeats once the others are used up.
    std::deque<std::uint8_t> statuses;
    Payload window72;
    bool silent = false;
    bool acknowledgesReset = true;
    // Runs inside the live read's exchange, as a tick or a click would come while it is under way.
    std::function<void()> duringLiveRead;

    // Each request: "72" the window read with the data it carried, "100" the status read, "mode"
    // the program mode.
    QStringList requests;
    QString reports;

    ManualClock clock;
    HandPacing pacing;
    std::unique_ptr<DeviceSession> session;
    std::unique_ptr<LearningJob> job;

    std::optional<Payload> answer(const sim::Request& request)
    {
        const QString data = QByteArray(reinterpret_cast<const char*>(request.data.data()),
                                        qsizetype(request.data.size()))
                                 .toHex();
        switch (request.command) {
        case ReadVersion:
            return Payload{2, 7};
        case ProgramMode:
            requests << QStringLiteral("mode %1").arg(data);
            return acknowledgesReset ? std::optional(Payload{}) : std::nullopt;
        case ReadRam:
            requests << QStringLiteral("%1 %2").arg(request.address).arg(data);
            if (silent)
                return std::nullopt;
            if (request.address == exchange::LiveWindowSensors) {
                if (duringLiveRead)
                    std::exchange(duringLiveRead, {})();
                return window72;
            }
            return Payload{nextStatus(), 0};
        }
        return std::nullopt;
    }

    std::uint8_t nextStatus()
    {
        const std::uint8_t status = statuses.front();
        if (statuses.size() > 1)
            statuses.pop_front();
        return status;
    }

    void follow(Learning procedure)
    {
        job = std::make_unique<LearningJob>(*session, procedure);
        connect(job.get(), &LearningJob::progressed, this,
                [this](const LearningProgress& progress) { reports += letterOf(progress); });
    }

    ManualTicks& poll() { return *pacing.poll; }

    // A tick's two reads: the window at 72 with zeros, the status carrying its first two bytes.
    QStringList tickReads() const
    {
        return {QStringLiteral("72 00000000000000000000"), QStringLiteral("100 4007")};
    }

private Q_SLOTS:
    void init()
    {
        statuses = {0x01};
        window72 = {0x40, 0x07, 0x80, 0x66, 0x80, 0, 0, 0, 0, 0};
        silent = false;
        acknowledgesReset = true;
        duringLiveRead = {};
        reports.clear();
        clock.set(0ms);
        session = std::make_unique<DeviceSession>(
            makeExecutor(Executor::Inline,
                         std::make_unique<ScriptedDevicePort>(
                             [this](const sim::Request& request) { return answer(request); }),
                         shortLinkTiming()),
            pacing.give(clock.steady()));
        QVERIFY(session->openPort(QStringLiteral("scripted")).result().ok);
        requests.clear();
    }

    void cleanup()
    {
        job.reset();
        session.reset();
    }

    void followsTheStatusToItsEnd_data()
    {
        QTest::addColumn<Learning>("procedure");
        QTest::addColumn<QByteArray>("sequence");
        QTest::addColumn<QString>("expectedReports");
        QTest::newRow("MAP: the driver's actions asked while the status says so")
            << Learning::Map << QByteArray::fromHex("0103030100") << "ssdsdss";
        QTest::newRow("MAP: ends on 0x02, the actions bit alone")
            << Learning::Map << QByteArray::fromHex("0302") << "sds";
        QTest::newRow("lambda/RPM: runs on 0x40, never asks the driver")
            << Learning::LambdaRpm << QByteArray::fromHex("404300") << "sss";
        QTest::newRow("lambda/RPM: ends on 0x01, MAP's running bit")
            << Learning::LambdaRpm << QByteArray::fromHex("01") << "s";
    }

    void followsTheStatusToItsEnd()
    {
        QFETCH(Learning, procedure);
        QFETCH(QByteArray, sequence);
        QFETCH(QString, expectedReports);
        statuses.assign(sequence.begin(), sequence.end());
        follow(procedure);
        QVERIFY(poll().active());

        for (qsizetype i = 0; i < sequence.size(); ++i) {
            QCOMPARE(describe(job->result()), QStringLiteral("running"));
            QVERIFY(poll().tick());
        }

        QCOMPARE(describe(job->result()), QStringLiteral("completed"));
        QCOMPARE(reports, expectedReports);
        QStringList expectedRequests;
        for (qsizetype i = 0; i < sequence.size(); ++i)
            expectedRequests << tickReads();
        QCOMPARE(requests, expectedRequests);
        // Nothing polls after the end.
        QVERIFY(!poll().active());
    }

    void cancelAsksWithNoPollUnderTheQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("acknowledged");
        QTest::addColumn<QString>("expected");
        QTest::newRow("No: the poll goes on") << false << true << "running";
        QTest::newRow("Yes, the module acknowledges the reset")
            << true << true << "cancelled, reset acknowledged";
        QTest::newRow("Yes, no reply to the reset")
            << true << false << "cancelled, reset unacknowledged: no reply after three attempts";
    }

    void cancelAsksWithNoPollUnderTheQuestion()
    {
        QFETCH(bool, yes);
        QFETCH(bool, acknowledged);
        QFETCH(QString, expected);
        acknowledgesReset = acknowledged;
        follow(Learning::Map);
        QVERIFY(poll().tick());

        QVERIFY(job->hold());
        QVERIFY(!poll().tick());
        QCOMPARE(requests, tickReads());
        if (yes)
            job->reset();
        else
            job->resume();

        QCOMPARE(describe(job->result()), expected);
        QCOMPARE(poll().active(), !yes);
        if (yes) {
            // The link's three requests when the reset goes unanswered.
            QCOMPARE(requests.mid(2), QStringList(acknowledged ? 1 : 3, QStringLiteral("mode 00")));
            QVERIFY(!job->hold());
        } else {
            QVERIFY(poll().tick());
            QCOMPARE(requests, tickReads() + tickReads());
        }
    }

    // A tick comes, or Cancelar is clicked, while a tick's live read is under way.
    void duringATicksReads_data()
    {
        QTest::addColumn<bool>("question");
        QTest::addColumn<QStringList>("expectedRequests");
        QTest::addColumn<QString>("expectedReports");
        const QStringList twoTicks = tickReads() + tickReads();
        // The tick is skipped, as a timer blocked by the reads would skip it.
        QTest::newRow("a tick") << false << twoTicks << "ss";
        // The tick is left alone, its status unread; No resumes the poll.
        QTest::newRow("the question")
            << true << QStringList{tickReads().first()} + tickReads() << "s";
    }

    void duringATicksReads()
    {
        QFETCH(bool, question);
        QFETCH(QStringList, expectedRequests);
        QFETCH(QString, expectedReports);
        follow(Learning::Map);
        bool actedUnderRead = false;
        duringLiveRead = [&] { actedUnderRead = question ? job->hold() : poll().tick(); };

        QVERIFY(poll().tick());
        QVERIFY(actedUnderRead);
        if (question) {
            QVERIFY(!poll().active());
            job->resume();
        }
        QVERIFY(poll().tick());

        QCOMPARE(requests, expectedRequests);
        QCOMPARE(reports, expectedReports);
        QCOMPARE(describe(job->result()), QStringLiteral("running"));
    }

    // Silence is reported once the module has answered none of the poll's reads for more than
    // 3 s since the last answer (or the start), once, and its end when it answers again.
    void silenceIsTimedFromTheLastAnswer()
    {
        silent = true;
        follow(Learning::Map);
        QStringList reportsAtTicks;
        const auto tickAt = [&](std::chrono::milliseconds at) {
            clock.set(at);
            QVERIFY(poll().tick());
            reportsAtTicks << std::exchange(reports, {});
        };

        for (const auto at : {1000ms, 3000ms, 3001ms, 5000ms})
            tickAt(at);
        silent = false;
        tickAt(6000ms);
        silent = true;
        for (const auto at : {9000ms, 9001ms})
            tickAt(at);

        QCOMPARE(reportsAtTicks, (QStringList{"", "", "q", "", "as", "", "q"}));
        // A silent tick reads the window only.
        QCOMPARE(requests.count(QStringLiteral("100 4007")), 1);
        QCOMPARE(describe(job->result()), QStringLiteral("running"));
    }

    void endsWhenTheSessionGoes()
    {
        follow(Learning::Map);
        QVERIFY(poll().tick());

        session.reset();

        QCOMPARE(describe(job->result()), QStringLiteral("session gone"));
        QVERIFY(!job->hold());
    }
};

QTEST_GUILESS_MAIN(LearningJobTest)

#include "tst_learning_job.moc"
