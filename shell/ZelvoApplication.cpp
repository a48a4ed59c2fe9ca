#include "ZelvoApplication.h"

#include "ExceptionBox.h"
#include "Translations.h"

namespace shell {

ZelvoApplication::ZelvoApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Zelvo Programável"));
    // The installed launcher, br.com.dorvane.zelvo.desktop: desktops show its name and icon
    // for the running windows.
    setDesktopFileName(QStringLiteral("br.com.dorvane.zelvo"));
    installQtTranslations(*this);
}

bool ZelvoApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        QMetaObject::invokeMethod(
            this, [message = currentExceptionMessage()] { showExceptionBox(message); },
            Qt::QueuedConnection);
        return false;
    }
}

} // namespace shell
