// Flows wait for futures without blocking: they resume from the event loop, end quietly when
// their object has gone, and show what they throw in the exception box.

#include "Flow.h"
#include "ShellTest.h"

#include <QPromise>

#include <memory>
#include <stdexcept>

namespace {

// Counts how often a flow's locals are destroyed.
struct Local {
    explicit Local(int& destroyed) : destroyed_(destroyed) {}
    ~Local() { ++destroyed_; }
    int& destroyed_;
};

// What a flow did, kept outside the object whose flow it is.
struct Record {
    QStringList steps;
    int localsDestroyed = 0;
};

class Waiter : public QObject {
public:
    explicit Waiter(Record& record) : record_(record) {}

    shell::Flow waitFor(QFuture<int> future)
    {
        const Local local(record_.localsDestroyed);
        record_.steps << QStringLiteral("before");
        const int value = co_await future;
        record_.steps << QStringLiteral("got %1").arg(value);
    }

    shell::Flow failAfter(QFuture<int> future)
    {
        co_await future;
        throw std::runtime_error("Falha depois da espera");
    }

private:
    Record& record_;
};

} // namespace

class FlowTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFinishedFutureDoesNotWait()
    {
        Record record;
        Waiter waiter(record);
        waiter.waitFor(QtFuture::makeReadyFuture(7));
        QCOMPARE(record.steps, (QStringList{"before", "got 7"}));
        QCOMPARE(record.localsDestroyed, 1);
    }

    // Not inside the code that finished the future: a box there would run its loop inside it.
    void theRestRunsFromTheEventLoop()
    {
        Record record;
        Waiter waiter(record);
        QPromise<int> promise;
        promise.start();
        waiter.waitFor(promise.future());
        QCOMPARE(record.steps, QStringList{"before"});
        promise.addResult(3);
        promise.finish();
        QCOMPARE(record.steps, QStringList{"before"});
        QTRY_COMPARE(record.steps, (QStringList{"before", "got 3"}));
        QCOMPARE(record.localsDestroyed, 1);
    }

    // Ended when its object has gone (the future finished or cancelled): the locals are
    // destroyed, nothing after the wait runs.
    void aFlowEndsWithItsObjectOrItsFuture_data()
    {
        QTest::addColumn<bool>("objectGone");
        QTest::addColumn<bool>("futureFinished");
        QTest::newRow("object gone, future finished") << true << true;
        QTest::newRow("object gone, future cancelled") << true << false;
        QTest::newRow("future cancelled") << false << false;
    }

    void aFlowEndsWithItsObjectOrItsFuture()
    {
        QFETCH(bool, objectGone);
        QFETCH(bool, futureFinished);
        Record record;
        auto waiter = std::make_unique<Waiter>(record);
        auto promise = std::make_unique<QPromise<int>>();
        promise->start();
        waiter->waitFor(promise->future());
        if (objectGone)
            waiter.reset();
        if (futureFinished) {
            promise->addResult(1);
            promise->finish();
        }
        promise.reset(); // cancels a future not finished
        QCoreApplication::processEvents();
        QCOMPARE(record.steps, QStringList{"before"});
        QCOMPARE(record.localsDestroyed, 1);
    }

    // A future that fails resumes the flow with its exception: the flow never waits forever.
    void aFailedFutureThrowsAtTheWait()
    {
        Record record;
        Waiter waiter(record);
        BoxDriver boxes;
        QPromise<int> promise;
        promise.start();
        waiter.waitFor(promise.future());
        promise.setException(std::make_exception_ptr(std::runtime_error("Falha na espera")));
        promise.finish();
        QTRY_COMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.front().text, QStringLiteral("Falha na espera."));
        QCOMPARE(record.steps, QStringList{"before"});
        QCOMPARE(record.localsDestroyed, 1);
    }

    void anExceptionAfterTheWaitIsShownInTheExceptionBox()
    {
        Record record;
        Waiter waiter(record);
        BoxDriver boxes;
        QPromise<int> promise;
        promise.start();
        waiter.failAfter(promise.future());
        promise.addResult(0);
        promise.finish();
        QTRY_COMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.front().text, QStringLiteral("Falha depois da espera."));
    }
};

int main(int argc, char** argv)
{
    return runShellTest<FlowTest>(argc, argv);
}

#include "tst_flow.moc"
