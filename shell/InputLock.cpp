/*
 * Disables the given actions and swallows user input to one widget tree for as long as an
 * InputLock lives. Shared state sits on the locked objects themselves: each carries a Hold child
 * with a count and the function that undoes the change, so separate locks on one object meet
 * there. The constructor takes the actions, then the area, then filters the application's events;
 * the destructor releases whatever still exists.
 */
#include "InputLock.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <functional>
#include <utility>

namespace shell {

namespace {

bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

using GiveBack = std::function<void()>;

// The locks holding one action or area, a child of it so that it goes with it. The first lock
// took the object and recorded how to give it back.
class Hold : public QObject {
    Q_OBJECT

public:
    Hold(QObject& held, GiveBack giveBack) : QObject(&held), giveBack(std::move(giveBack)) {}

    int locks = 1;
    GiveBack giveBack;
};

Hold* holdOn(QObject& object)
{
    // The Hold is recognised by its meta-object, hence Q_OBJECT on a class without signals. Only
    // direct children count, so a Hold on a child widget is not mistaken for one on its parent.
    return object.findChild<Hold*>(QString(), Qt::FindDirectChildrenOnly);
}

// take runs for the first lock only, and returns what gives the object back.
template <typename Take> void hold(QObject& object, Take take)
{
    if (Hold* held = holdOn(object))
        ++held->locks;
    else
        new Hold(object, take());
}

void release(QObject& object)
{
    Hold* held = holdOn(object);
    if (held == nullptr || --held->locks > 0)
        return;
    // Moved out first, since deleting the Hold destroys its member. Giving back after the deletion
    // means that code reacting to the re-enabled action finds no stale Hold.
    const GiveBack giveBack = std::move(held->giveBack);
    delete held;
    giveBack();
}

} // namespace

InputLock::InputLock(QWidget& area, std::initializer_list<QAction*> actions) : area_(&area)
{
    for (QAction* action : actions) {
        if (action == nullptr)
            continue;
        hold(*action, [action]() -> GiveBack {
            if (!action->isEnabled())
                return [] {};
            action->setEnabled(false);
            return [action] { action->setEnabled(true); };
        });
        // An action listed twice is counted twice and stored twice, so its two releases bring the
        // count from 2 to 0.
        held_ << action;
    }
    hold(area, [&area]() -> GiveBack {
        area.setCursor(Qt::BusyCursor);
        return [&area] { area.unsetCursor(); };
    });
    held_ << &area;
    qApp->installEventFilter(this);
}

InputLock::~InputLock()
{
    for (const QPointer<QObject>& object : held_)
        if (object)
            release(*object);
}

bool InputLock::eventFilter(QObject* watched, QEvent* event)
{
    if (!area_ || !isUserInput(event->type()) || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    // isAncestorOf is false for the widget itself, hence the separate comparison, and false across
    // windows, so a dialog parented to area keeps its input.
    return widget == area_ || area_->isAncestorOf(widget);
}

} // namespace shell

#include "InputLock.moc"
