#pragma once

#include <QString>

#include <stdexcept>

namespace shell {

// Thrown when a text does not convert to a number. It is a std::exception whose what() holds
// the message in UTF-8, so an uncaught one shows its message in the exception box like any
// other std::exception.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message) : std::runtime_error(message.toStdString()) {}

    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace shell
