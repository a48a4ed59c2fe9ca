/*
 * Builds a short walk that connects the main window, pictures the whole screen with the version
 * message on it and closes the window once the message has gone.
 */
#include "ScreenWalk.h"

#include "Pictures.h"

#include "MainWindow.h"
#include "ToolWindows.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>

using namespace std::chrono_literals;
using pictures::messageBox;

std::vector<Tour::Step> screenWalk(ToolWindows& windows, const QString& port, const QString& name)
{
    return {
        // Long enough for a window manager to frame the window and the tool to place it again.
        {"the main window", [&windows] { return windows.main().isVisible(); },
         [&windows, port] {
             // Connecting leads to the version message, so it starts from the event loop and lets
             // this action return. port is captured by value because the call runs later.
             QTimer::singleShot(0, &windows.main(),
                                [&windows, port] { windows.main().connectOnStart(port); });
         },
         1000ms},
        {"the version message", [] { return messageBox(QStringLiteral("Versão")) != nullptr; },
         [name] {
             // Without an area, saveScreen takes the whole primary screen.
             pictures::saveScreen(name);
             messageBox(QStringLiteral("Versão"))->button(QMessageBox::Ok)->click();
         },
         500ms},
        {"the version message closing",
         [] { return messageBox(QStringLiteral("Versão")) == nullptr; },
         [&windows] { windows.main().close(); }},
    };
}
