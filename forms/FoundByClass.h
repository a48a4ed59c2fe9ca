#pragma once

#include <QApplication>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

// For programs that drive the windows from outside: the one object of class Found among
// objects, told by its C++ class, as not every window carries a meta-object of its own. None, or
// more than one, stops the program, as in formChild: there is nothing sound to drive.
template <class Found, class Objects> Found& onlyOfClass(const Objects& objects)
{
    Found* found = nullptr;
    int count = 0;
    for (QObject* object : objects) {
        if (auto* candidate = dynamic_cast<Found*>(object)) {
            found = candidate;
            ++count;
        }
    }
    if (count != 1) {
        std::fprintf(stderr, "%d objects of class %s where one was expected\n", count,
                     typeid(Found).name());
        std::abort();
    }
    return *found;
}

// One of the tool's windows, found among the application's windows as a user's tool finds it.
template <class Window> Window& toolWindow()
{
    return onlyOfClass<Window>(QApplication::topLevelWidgets());
}

// One of the tools that the main window's menu drives, found among the main window's children.
template <class Tool> Tool& mainWindowTool(const QWidget& main)
{
    return onlyOfClass<Tool>(main.children());
}
