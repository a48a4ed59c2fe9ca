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

FocusTracker::FocusTracker(QWidget* window) : QObject(window), m_window(window->window())
{
    connect(qApp, &QApplication::focusChanged, this, &FocusTracker::focusChanged);
}

void FocusTracker::onEnter(QWidget* field, std::function<void()> handler)
{
    m_handlers[field].enter = std::move(handler);
}

void FocusTracker::onExit(QWidget* field, std::function<void()> handler)
{
    m_handlers[field].exit = std::move(handler);
}

void FocusTracker::focusChanged(QWidget*, QWidget* now)
{
    if (m_running || now == nullptr || now->window() != m_window || now == m_current)
        return;
    const QScopedValueRollback running(m_running, true);
    runHandler(m_handlers.value(m_current).exit);
    // The exit handler may have shown a box or moved the focus on. The window remembers its
    // focus widget even while the box is still handing the activation back.
    m_current = m_window->focusWidget();
    runHandler(m_handlers.value(m_current).enter);
}

} // namespace shell
