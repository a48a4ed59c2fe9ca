#include "FocusTracker.h"

#include "GuardedConnect.h"

#include <QApplication>
#include <QScopedValueRollback>

namespace shell {

namespace {

void runHandler(const std::function<void()>& handler)
{
    if (handler)
        runGuarded(handler);
}

} // namespace

FocusTracker::FocusTracker(QWidget* window) : QObject(window), window_(window->window())
{
    connect(qApp, &QApplication::focusChanged, this, &FocusTracker::focusChanged);
}

void FocusTracker::onEnter(QWidget* field, std::function<void()> handler)
{
    handlers_[field].enter = std::move(handler);
}

void FocusTracker::onExit(QWidget* field, std::function<void()> handler)
{
    handlers_[field].exit = std::move(handler);
}

void FocusTracker::focusChanged(QWidget*, QWidget* now)
{
    if (running_ || now == nullptr || now->window() != window_ || now == current_)
        return;
    const QScopedValueRollback running(running_, true);
    runHandler(handlers_.value(current_).exit);
    // The exit handler may have shown a box or moved the focus on. The window remembers its
    // focus widget even while the box is still handing the activation back.
    current_ = window_->focusWidget();
    runHandler(handlers_.value(current_).enter);
}

} // namespace shell
