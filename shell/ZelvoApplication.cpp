#include "ZelvoApplication.h"

#include "ExceptionBox.h"
#include "Translations.h"

#include <QFont>

namespace shell {

ZelvoApplication::ZelvoApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Zelvo Programável"));
    // The installed launcher, br.com.dorvane.zelvo.desktop: desktops show its name and icon
    // for the running windows.
    setDesktopFileName(QStringLiteral("br.com.dorvane.zelvo"));
    installQtTranslations(*this);
    // Hints keep the small system font whatever the window they belong to uses.
    QFont hintFont;
    hintFont.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    hintFont.setPointSize(8);
    setFont(hintFont, "QTipLabel");
    // The main window's menu stays in the window, whose size allows for it; looking for a
    // desktop's global menu over D-Bus would also cost the start-up some milliseconds.
    setAttribute(Qt::AA_DontUseNativeMenuBar);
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
