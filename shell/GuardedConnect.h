#pragma once

#include "ExceptionBox.h"

#include <QObject>

#include <type_traits>

namespace shell {

// Runs action and shows any exception escaping it in the exception box, then returns as if
// the action had ended. Qt is built without exception cleanup, so every call from Qt into
// the application's handlers goes through here and no exception crosses a Qt frame.
template <typename Action> void runGuarded(Action&& action)
{
    try {
        action();
    } catch (...) {
        showExceptionBox(currentExceptionMessage());
    }
}

// Connects signal to handler through runGuarded. handler takes no arguments (the signal's are
// dropped): a member function of receiver, or a callable for which receiver is the context
// that ends the connection.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection connectHandler(const Sender* sender, Signal signal, Receiver* receiver,
                                       Handler handler)
{
    if constexpr (std::is_member_function_pointer_v<Handler>)
        return connectHandler(sender, signal, receiver,
                              [receiver, handler] { (receiver->*handler)(); });
    else
        return QObject::connect(sender, signal, receiver, [handler] { runGuarded(handler); });
}

} // namespace shell
