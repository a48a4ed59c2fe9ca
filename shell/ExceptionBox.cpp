/*
 * Extracts the message of the exception being handled and shows it in an error box.
 */
#include "ExceptionBox.h"

#include "MessageBox.h"

#include <QCoreApplication>
#include <QUnhandledException>

#include <exception>

namespace shell {

QString exceptionBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}

QString currentExceptionMessage()
{
    try {
        // Rethrows the current exception to sort it by type; with none being handled this would
        // end the program. QUnhandledException must be caught first, as it is a std::exception
        // too.
        throw;
    } catch (const QUnhandledException& e) {
        // What a function run beside the GUI thread threw, as its future hands it on.
        if (!e.exception())
            return {};
        try {
            std::rethrow_exception(e.exception());
        } catch (...) {
            // Inside this handler the inner exception is the current one, so the nested call reads
            // its message.
            return currentExceptionMessage();
        }
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}

void showExceptionBox(const QString& message)
{
    showMessage(exceptionBoxText(message), QCoreApplication::applicationName(), Buttons::Ok,
                QMessageBox::Critical);
}

} // namespace shell
