#pragma once

#include <QApplication>

namespace shell {

// The application object: names the application "Zelvo Programável" (the exception box's
// caption), loads Qt's Portuguese texts, and catches what escapes an event handler.
//
// No display name is ever set: Qt would append " — <display name>" to every window title.
class ZelvoApplication : public QApplication {
public:
    ZelvoApplication(int& argc, char** argv);

    // Handlers are connected through runGuarded, so an exception arriving here has already
    // crossed Qt frames. It is still shown, from the event loop rather than from inside
    // whatever Qt was doing, and the application goes on.
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace shell
