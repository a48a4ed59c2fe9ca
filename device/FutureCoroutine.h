#pragma once

// A device job written top to bottom: a function returning QFuture<T> may be a coroutine,
//
//     QFuture<SettingsRead> readTwice(DeviceSession& session)
//     {
//         co_await session.readSettings();
//         co_return co_await session.readSettings();
//     }
//
// Its future finishes with what it co_returns, or fails with the exception that escaped it. A
// co_await on a future goes on where that future finishes, not from the event loop: the session's
// futures finish on its thread, so a job's next request is asked before any other code runs, and
// the window that awaits the job goes on from the event loop as its flow does. A future that ends
// cancelled while awaited (its session destroyed) ends the job there, and the job's future ends
// cancelled.

#include <QFuture>
#include <QPromise>

#include <coroutine>
#include <exception>
#include <utility>

namespace device_job {

template <typename T> class FuturePromise {
public:
    template <typename U> class Awaiter {
    public:
        explicit Awaiter(QFuture<U> future) : future_(std::move(future)) {}
        bool await_ready() const { return future_.isFinished(); }
        void await_suspend(std::coroutine_handle<> job)
        {
            // Taking the future, the continuation runs for a failed one too, whose exception
            // await_resume throws; a cancelled one runs only onCanceled.
            future_.then(QtFuture::Launch::Sync, [job](const QFuture<U>&) { job.resume(); })
                .onCanceled([job] { job.destroy(); });
        }
        U await_resume() const { return future_.result(); }

    private:
        QFuture<U> future_;
    };

    FuturePromise() { promise_.start(); }

    QFuture<T> get_return_object() { return promise_.future(); }
    std::suspend_never initial_suspend() const noexcept { return {}; }
    // The frame goes with the QPromise in it: destroyed unfinished, it cancels the job's future.
    std::suspend_never final_suspend() const noexcept { return {}; }
    void return_value(T value)
    {
        promise_.addResult(std::move(value));
        promise_.finish();
    }
    void unhandled_exception()
    {
        promise_.setException(std::current_exception());
        promise_.finish();
    }

    template <typename U> Awaiter<U> await_transform(QFuture<U> future) const
    {
        return Awaiter<U>(std::move(future));
    }

private:
    QPromise<T> promise_;
};

} // namespace device_job

template <typename T, typename... Args> struct std::coroutine_traits<QFuture<T>, Args...> {
    using promise_type = device_job::FuturePromise<T>;
};
