#pragma once

// A handler that waits for the device without blocking the GUI thread, written top to bottom:
//
//     shell::Flow MainWindow::lerClick()
//     {
//         const SettingsRead read = co_await session_.readSettings();
//         ...
//     }
//
// A Flow is a member function of a QObject (its first parameter, `this`, is the context). It
// runs at once up to its first wait on a future not yet finished; when that future finishes,
// the rest runs from the event loop, not inside whatever finished it; a future that failed
// throws its exception at the wait. A future finished already does not wait, so with an
// inline device session a flow runs to its end before the click returns. If the context is
// destroyed while the flow waits, the flow ends there: its locals are destroyed, nothing after the
// wait runs. An exception escaping the flow is shown in the exception box, as a guarded handler
// shows it.

#include "ExceptionBox.h"

#include <QCoreApplication>
#include <QFuture>
#include <QObject>
#include <QPointer>

#include <concepts>
#include <coroutine>
#include <exception>
#include <type_traits>
#include <utility>

namespace shell {

class Flow {
public:
    class promise_type;

    // Awaits a future: the flow resumes from the event loop once it has finished.
    template <typename T> class FutureAwaiter {
    public:
        FutureAwaiter(QFuture<T> future, QObject* context)
            : future_(std::move(future)), context_(context)
        {
        }
        bool await_ready() const { return future_.isFinished(); }
        void await_suspend(std::coroutine_handle<> flow)
        {
            // Resumed through the event queue: a continuation run inside the code that
            // finished the future would run a message box's loop inside it. Taking the future,
            // the continuation runs for a failed one too, whose exception await_resume throws.
            future_
                .then(QtFuture::Launch::Sync,
                      [flow, context = context_](const QFuture<T>&) {
                          QMetaObject::invokeMethod(
                              QCoreApplication::instance(),
                              [flow, context] { context ? flow.resume() : flow.destroy(); },
                              Qt::QueuedConnection);
                      })
                .onCanceled([flow] { flow.destroy(); });
        }
        T await_resume() const { return future_.result(); }

    private:
        QFuture<T> future_;
        QPointer<QObject> context_;
    };

    class promise_type {
    public:
        // GCC deduces Self as a reference to the class.
        template <typename Self, typename... Args>
        requires std::derived_from<std::remove_cvref_t<Self>, QObject>
        explicit promise_type(Self& self, Args&&...) : context_(&self) {}

        Flow get_return_object() const noexcept { return {}; }
        std::suspend_never initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const
        {
            try {
                std::rethrow_exception(std::current_exception());
            } catch (...) {
                showExceptionBox(currentExceptionMessage());
            }
        }

        template <typename T> FutureAwaiter<T> await_transform(QFuture<T> future) const
        {
            return {std::move(future), context_};
        }

    private:
        QObject* context_;
    };
};

} // namespace shell
