#pragma once

#include <QString>

namespace shell {

// The text the exception box shows for a message: a full stop is appended when the last
// character sorts after the full stop by code, so "Erro" gets one and "Erro!", "Erro ",
// "Erro," and "" do not.
QString exceptionBoxText(const QString& message);

// The message of the exception being handled: what() of a std::exception (read as UTF-8),
// empty for anything else. Call only inside a catch block.
QString currentExceptionMessage();

// The application's error box: exceptionBoxText(message), the application name as caption,
// an error icon and OK. Application-modal; returns when it is closed.
void showExceptionBox(const QString& message);

} // namespace shell
