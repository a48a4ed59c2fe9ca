#include "LearningJob.h"

#include "DeviceSession.h"
#include "FutureCoroutine.h"

#include <utility>

using namespace learning;

LearningJob::LearningJob(DeviceSession& session, Learning procedure)
    : session_(&session), procedure_(procedure), lastAnswer_(session.now())
{
    // A tick while the last one's reads are under way is skipped, as a timer blocked by them
    // would skip it.
    session.pollTicks().setHandler([this] {
        if (turn_ && !ending_)
            give(Turn::Tick);
    });
    // Its ticks go with it: nothing of the session is touched after this.
    connect(&session, &QObject::destroyed, this, [this] {
        ending_ = Turn::SessionGone;
        if (turn_)
            give(Turn::SessionGone);
    });
    // A request the session never ran, or a turn the job never gave, ended the poll.
    result_ = run()
                  .then(QtFuture::Launch::Sync, [](LearningResult result) { return result; })
                  .onCanceled([] { return LearningResult(SessionGone{}); });
    session.pollTicks().start();
}

LearningJob::~LearningJob()
{
    stopPolling();
}

bool LearningJob::hold()
{
    if (ending_ || result_.isFinished())
        return false;
    ++holds_;
    session_->pollTicks().stop();
    session_->cancelPending();
    return true;
}

void LearningJob::resume()
{
    if (!ending_ && !result_.isFinished())
        session_->pollTicks().start();
}

void LearningJob::reset()
{
    if (ending_ || result_.isFinished())
        return;
    ending_ = Turn::Reset;
    stopPolling();
    if (turn_)
        give(Turn::Reset);
}

QFuture<LearningResult> LearningJob::run()
{
    // The job may go while a request is under way: its end then touches nothing of the job.
    const QPointer<LearningJob> job(this);
    for (;;) {
        const Turn turn = co_await nextTurn();
        if (turn == Turn::SessionGone)
            co_return SessionGone{};
        if (turn == Turn::Reset) {
            const RequestOutcome reset = co_await session_->programMode(ProgramReset);
            co_return Cancelled{reset.ok, reset.error};
        }
        // A live read left unanswered ends the tick: a silent module then holds the poll up for
        // one exchange at a time, not two. A tick that Cancelar's question interrupted is left
        // alone.
        const int holds = holds_;
        const LiveWindowRead live =
            co_await session_->readLiveWindow(LiveWindow::At72, LiveBuffer::Own);
        if (!job)
            co_return SessionGone{};
        if (holds_ != holds || !answered(live))
            continue;
        Q_EMIT progressed(SensorsRead{live.bytes});
        const ProgramStatusRead status = co_await session_->readProgramStatus(live.bytes);
        if (!job)
            co_return SessionGone{};
        if (holds_ != holds || !answered(status))
            continue; // the next tick tries again
        if (!learningRunning(procedure_, status.bytes[0])) {
            stopPolling();
            co_return Completed{};
        }
        if (procedure_ == Learning::Map &&
            (status.bytes[0] & programStatus::DriverActionsRequested))
            Q_EMIT progressed(DriverActionsRequested{});
    }
}

QFuture<LearningJob::Turn> LearningJob::nextTurn()
{
    turn_.emplace();
    turn_->start();
    QFuture<Turn> next = turn_->future();
    if (ending_)
        give(*ending_);
    return next;
}

void LearningJob::give(Turn turn)
{
    // Finishing resumes the poll, which may wait for its next turn at once.
    QPromise<Turn> promise = std::move(*turn_);
    turn_.reset();
    promise.addResult(turn);
    promise.finish();
}

bool LearningJob::answered(const RequestOutcome& outcome)
{
    const std::chrono::steady_clock::time_point now = session_->now();
    if (outcome.ok) {
        lastAnswer_ = now;
        if (std::exchange(silent_, false))
            Q_EMIT progressed(ModuleAnswered{});
        return true;
    }
    if (!silent_ && now - lastAnswer_ > SilenceShownAfter) {
        silent_ = true;
        Q_EMIT progressed(ModuleSilent{});
    }
    return false;
}

void LearningJob::stopPolling()
{
    if (!session_ || ending_ == Turn::SessionGone)
        return;
    session_->pollTicks().stop();
    session_->pollTicks().setHandler({});
}
