// The verified write over the session: each way it ends, for Gravar's whole block and for the
// mixture byte alone, with the requests it sent; and on the link's thread, where each step
// waits for the one before.

#include "SessionTest.h"

#include "VerifiedWrite.h"

#include <QTest>

#include <optional>

using namespace verified_write;

namespace {

using sim::Fault;

// Has to differ from the mixture the simulated module starts with; otherwise a module that keeps
// its old byte would read back as written.
constexpr std::uint8_t NewMixture = 31;

enum class Target { Settings, Mixture };

// Both targets write the same block: the module's with NewMixture.
QFuture<VerifiedWriteResult> startWrite(DeviceSession& session, Target target,
                                        const HeldSettings& held, const SettingsBytes& intended)
{
    // Gravar's write takes the finished block, while the mixture's takes a function that is given
    // a block and returns the byte to write. For the mixture, intended is therefore not passed on
    // and serves only the expected result.
    if (target == Target::Settings)
        return writeSettingsVerified(session, held, intended);
    return writeMixtureVerified(session, held, [](const SettingsBytes&) { return NewMixture; });
}

// The requests a write's steps send: r the read before, w the write, b the read back.
QStringList requestsOf(Target target, const QString& steps)
{
    // "rwb" becomes 1 1 25, 4 1 25, 1 1 25 for the settings and 1 1 25, 4 3 1, 1 3 1 for the
    // mixture: the read before covers the whole block either way. A repeated letter stands for a
    // repeated attempt, as in "rwww".
    QStringList requests;
    for (const QChar step : steps) {
        if (step == u'r')
            requests << QStringLiteral("1 1 25");
        else if (step == u'w')
            requests << (target == Target::Settings ? QStringLiteral("4 1 25")
                                                    : QStringLiteral("4 3 1"));
        else
            requests << (target == Target::Settings ? QStringLiteral("1 1 25")
                                                    : QStringLiteral("1 3 1"));
    }
    return requests;
}

// The blocks a case's result is made of.
struct Blocks {
    SettingsBytes before;   // what the module held
    SettingsBytes intended; // before with NewMixture
};

const Fault Silent{Fault::Kind::Silent};

struct Case {
    const char* name;
    // Runs once the port is open and the block is held, so its faults meet the write's own
    // requests and not the version query.
    void (*arrange)(sim::SimulatedDevice& device);
    // The letters that requestsOf turns into the requests expected for the target.
    const char* steps;
    VerifiedWriteResult (*expected)(const Blocks& blocks);
};

const Case Cases[] = {
    {"read back as written", [](sim::SimulatedDevice&) {}, "rwb",
     [](const Blocks& b) -> VerifiedWriteResult { return Written{b.intended}; }},
    {"another module behind the port gets nothing",
     [](sim::SimulatedDevice& device) { device.changeModule(); }, "r",
     [](const Blocks&) -> VerifiedWriteResult { return ModuleChanged{}; }},
    {"the read before fails", [](sim::SimulatedDevice& device) { device.setFault(Silent); }, "rrr",
     [](const Blocks&) -> VerifiedWriteResult { return NotRead{LinkError::NoReply}; }},
    {"the write goes unanswered",
     [](sim::SimulatedDevice& device) {
         // The faults are used up one per request: the read before is answered, then the write's
         // three attempts get silence.
         device.setFaultsInTurn({{}, Silent, Silent, Silent});
     },
     "rwww",
     [](const Blocks& b) -> VerifiedWriteResult {
         // The module may have taken the write although its answer never came, so the result still
         // names the intended block. The last field is false when the write went unanswered and
         // true, as in the next case, when only the read back did.
         return Unconfirmed{LinkError::NoReply, b.intended, false};
     }},
    {"the read back goes unanswered",
     [](sim::SimulatedDevice& device) {
         // Two answered requests, the read before and the write, and then silence for the three
         // attempts to read back.
         device.setFaultsInTurn({{}, {}, Silent, Silent, Silent});
     },
     "rwbbb",
     [](const Blocks& b) -> VerifiedWriteResult {
         return Unconfirmed{LinkError::NoReply, b.intended, true};
     }},
    {"a firmware that refuses the value",
     [](sim::SimulatedDevice& device) { device.keepByte(settings::MixtureCorrection); }, "rwb",
     [](const Blocks& b) -> VerifiedWriteResult {
         // The intended block comes first, then what was read back. As the module kept its mixture
         // byte, that is the block from before.
         return ReadBackDiffers{b.intended, b.before};
     }},
};

} // namespace

class VerifiedWriteTest : public QObject {
    Q_OBJECT

    std::optional<SessionFixture> f;

    // The port open, the module's block read and held as the window would hold it.
    HeldSettings openAndRead(Executor executor)
    {
        // No settings request is sent: held is confirmed straight from the device's bytes, which
        // leaves the version query as the only frame before the write's own. On the worker thread
        // the port may still be opening when this returns.
        f.emplace(executor);
        f->session->openPort(f->port());
        HeldSettings held;
        held.confirm(f->device.settings());
        return held;
    }

    static Blocks blocksOf(const SettingsBytes& before)
    {
        SettingsBytes intended = before;
        intended[settings::MixtureCorrection] = NewMixture;
        return {before, intended};
    }

private Q_SLOTS:
    // There is no init() to match, because the tests need different executors; openAndRead builds
    // the fixture instead.
    void cleanup() { f.reset(); }

    void endsAsTheModuleAnswers_data()
    {
        QTest::addColumn<Target>("target");
        QTest::addColumn<int>("index");
        // Runs the six cases for both targets, twelve rows in all, named like "mixture: read back
        // as written".
        for (const auto& [name, target] :
             {std::pair{"Gravar", Target::Settings}, std::pair{"mixture", Target::Mixture}}) {
            for (std::size_t i = 0; i < std::size(Cases); ++i)
                QTest::addRow("%s: %s", name, Cases[i].name) << target << int(i);
        }
    }

    void endsAsTheModuleAnswers()
    {
        QFETCH(Target, target);
        QFETCH(int, index);
        const Case& c = Cases[index];
        const HeldSettings held = openAndRead(Executor::Inline);
        // Taken before arrange, which may put another module behind the port: the blocks must
        // describe the one that held was confirmed from.
        const Blocks blocks = blocksOf(f->device.settings());
        c.arrange(f->device);
        const std::size_t first = f->frames();

        const QFuture<VerifiedWriteResult> write =
            startWrite(*f->session, target, held, blocks.intended);

        QVERIFY(write.isFinished());
        const VerifiedWriteResult expected = c.expected(blocks);
        // Comparing the index first makes a failure print which way the write ended; the QVERIFY
        // after it covers the values inside.
        QCOMPARE(write.result().index(), expected.index());
        QVERIFY(write.result() == expected);
        QCOMPARE(f->requestsSince(first), requestsOf(target, QString::fromLatin1(c.steps)));
    }

    void eachStepWaitsOnTheLinksThreadForTheOneBefore()
    {
        const HeldSettings held = openAndRead(Executor::WorkerThread);
        const Blocks blocks = blocksOf(f->device.settings());
        // Written as a number because the port may still be opening on the worker thread, when
        // frames() could give 0.
        const std::size_t first = 1; // after the version query

        const QFuture<VerifiedWriteResult> write =
            startWrite(*f->session, Target::Mixture, held, blocks.intended);

        QVERIFY(!write.isFinished()); // asking returns before anything is answered
        // The wait has to keep the event loop running, since results reach the session's thread
        // through it.
        QTRY_VERIFY_WITH_TIMEOUT(write.isFinished(), 20000);
        QVERIFY(write.result() == VerifiedWriteResult{Written{blocks.intended}});
        QCOMPARE(f->requestsSince(first), requestsOf(Target::Mixture, QStringLiteral("rwb")));
    }

    void aJobWhoseSessionGoesEndsCancelled()
    {
        const HeldSettings held = openAndRead(Executor::WorkerThread);
        const QFuture<VerifiedWriteResult> write =
            startWrite(*f->session, Target::Settings, held, f->device.settings());

        // Destroys the session while the job is under way. The future keeps its own state and can
        // still be asked afterwards.
        f->session.reset();

        // Checked without spinning the event loop: the job must have ended by the time the
        // session's destructor returns, or a caller would be left waiting for it.
        QVERIFY(write.isFinished() && write.isCanceled());
    }
};

QTEST_GUILESS_MAIN(VerifiedWriteTest)
#include "tst_verified_write.moc"
