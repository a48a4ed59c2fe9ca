// The automatic connection's probe: the port there was closed, each port tried in turn, the
// first that gives a version kept open, and nothing left open when none does or it is cancelled.

#include "ModuleProbe.h"
#include "SessionTest.h"

#include <QTest>

#include <optional>

namespace {

const QString NoSuchPort = QStringLiteral("/dev/zelvo-no-such-port");

} // namespace

class ModuleProbeTest : public QObject {
    Q_OBJECT

    std::optional<SessionFixture> f;
    QList<qsizetype> tried;

    ProbeResult probe(
        const QStringList& ports, std::function<bool()> cancelled = [] { return false; })
    {
        QFuture<ProbeResult> probe = probeForModule(
            *f->session, ports, [this](qsizetype i) { tried << i; }, std::move(cancelled));
        [&] { QTRY_VERIFY_WITH_TIMEOUT(probe.isFinished(), 20000); }();
        return probe.result();
    }

private Q_SLOTS:
    void init()
    {
        tried.clear();
        f.emplace(Executor::WorkerThread);
    }
    void cleanup() { f.reset(); }

    void theFirstPortThatAnswersIsKept()
    {
        const ProbeResult result = probe({NoSuchPort, f->port(), NoSuchPort});
        const auto* found = std::get_if<module_probe::Found>(&result.end);
        QVERIFY(found);
        QCOMPARE(found->port, f->port());
        QCOMPARE(found->version, (FirmwareVersion{2, 7}));
        QCOMPARE(tried, (QList<qsizetype>{0, 1}));
        QCOMPARE(result.silent.size(), 1u);
        QCOMPARE(result.silent[0].port, NoSuchPort);
        QCOMPARE(int(result.silent[0].opened.cause), int(OpenOutcome::Cause::NoSuchPort));
        QVERIFY(f->session->portOpen());
    }

    // The port open before is closed first; a module that stays silent leaves its port closed.
    void noAnswerLeavesEveryPortClosed()
    {
        f->session->openPort(f->port());
        QTRY_VERIFY_WITH_TIMEOUT(f->session->portOpen(), 20000);
        f->device.setFault({sim::Fault::Kind::Silent});
        const ProbeResult result = probe({f->port(), NoSuchPort});
        QVERIFY(std::holds_alternative<module_probe::NoneAnswered>(result.end));
        QCOMPARE(result.silent.size(), 2u);
        QCOMPARE(int(result.silent[0].opened.cause), int(OpenOutcome::Cause::Opened));
        QVERIFY(!f->session->portOpen());
    }

    // Cancelled while a port answers: that port is closed again and no other is tried.
    void aCancelClosesThePortThatAnswered()
    {
        const ProbeResult result =
            probe({f->port(), NoSuchPort}, [this] { return !tried.isEmpty(); });
        QVERIFY(std::holds_alternative<module_probe::Cancelled>(result.end));
        QCOMPARE(tried, QList<qsizetype>{0});
        QVERIFY(!f->session->portOpen());
    }
};

QTEST_GUILESS_MAIN(ModuleProbeTest)
#include "tst_module_probe.moc"
