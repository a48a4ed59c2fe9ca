#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace shell {

// Entry and exit events of the fields of one window, raised from the application's focus
// changes within that window:
// - the exit handler of the field losing the focus runs to its end before the entry handler
//   of the widget gaining it;
// - moving to another window (a message box, another application) and coming back to the
//   same widget raises neither;
// - focus changes while a handler runs are not events of their own: a message box shown by
//   an exit handler raises nothing, and after the exit handler the entry goes to whichever
//   widget of the window then holds the focus;
// - the first focus the window gives a field when it is shown is an entry.
// Handlers run through runGuarded.
class FocusTracker : public QObject {
public:
    explicit FocusTracker(QWidget* window);

    void onEnter(QWidget* field, std::function<void()> handler);
    void onExit(QWidget* field, std::function<void()> handler);

private:
    struct Handlers {
        std::function<void()> enter;
        std::function<void()> exit;
    };

    void focusChanged(QWidget* old, QWidget* now);

    QWidget* window_;
    QHash<QWidget*, Handlers> handlers_;
    QPointer<QWidget> current_; // the window's widget with the focus, as its handlers know it
    bool running_ = false;
};

} // namespace shell
