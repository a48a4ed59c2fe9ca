#include "InputLock.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QWidget>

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

} // namespace

InputLock::InputLock(QWidget& area, std::initializer_list<QAction*> actions) : area_(&area)
{
    for (QAction* action : actions) {
        if (action == nullptr || !action->isEnabled())
            continue;
        action->setEnabled(false);
        disabled_ << action;
    }
    qApp->installEventFilter(this);
    area.setCursor(Qt::BusyCursor);
}

InputLock::~InputLock()
{
    for (const QPointer<QAction>& action : disabled_)
        if (action)
            action->setEnabled(true);
    if (area_)
        area_->unsetCursor();
}

bool InputLock::eventFilter(QObject* watched, QEvent* event)
{
    if (!area_ || !isUserInput(event->type()) || !watched->isWidgetType())
        return false;
    const auto* widget = static_cast<QWidget*>(watched);
    return widget == area_ || area_->isAncestorOf(widget);
}

} // namespace shell
