#pragma once

#include <QWidget>

#include <cstdio>
#include <cstdlib>

// The widget of a window's form named name, for programs that drive the windows from outside;
// one that is missing or of another class stops the program, as a form that changed under them
// leaves nothing sound to drive.
template <class Widget>
Widget* formChild(const QWidget& window, const char* name)
{
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        std::fprintf(stderr, "%s has no %s named %s\n", qPrintable(window.objectName()),
                     Widget::staticMetaObject.className(), name);
        std::abort();
    }
    return widget;
}
