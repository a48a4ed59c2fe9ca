/*
 * Moves a window to its designed position, or as near to it as the screen's available area allows.
 * keepOnScreen moves it at once and attaches a Placer, which corrects the position on showing. If
 * the frame's real size is not known by then, an assumed one serves, and later moves and resizes
 * are watched until it is.
 */
#include "WindowPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

int fitted(int designed, int extent, int areaStart, int areaExtent)
{
    // A window larger than the area shows its start; std::clamp would otherwise get an upper bound
    // below the lower one. When it fits, a width of 300 in an area from 0 to 1000 turns a designed
    // 900 into 700.
    if (extent > areaExtent)
        return areaStart;
    return std::clamp(designed, areaStart, areaStart + areaExtent - extent);
}

// Places its window on showing, and again when the frame first turns out other than assumed.
class Placer : public QObject {
public:
    Placer(QWidget* window, QPoint designed) : QObject(window), window_(window), designed_(designed)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Once settled the window is left alone, so the user can move it freely.
        if (watched == window_ && !settled_) {
            if (event->type() == QEvent::Show) {
                place();
                shown_ = true;
            } else if (shown_ &&
                       (event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
                       frameKnown()) {
                place();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // While the window manager reparents the window, Qt may report a frame that does not even
    // hold the window.
    bool frameKnown() const
    {
        const QRect frame = window_->frameGeometry();
        return frame != window_->geometry() && frame.contains(window_->geometry());
    }

    void place()
    {
        const QScreen* screen = QGuiApplication::screenAt(designed_);
        if (screen == nullptr)
            screen = QGuiApplication::primaryScreen();
        if (screen == nullptr)
            return;
        // Set before the move, whose own Move event comes back through eventFilter.
        settled_ = frameKnown();
        const QSize frame = settled_ ? window_->frameGeometry().size()
                                     : window_->size().grownBy(AssumedFrameMargins);
        const QPoint target = placedFramePosition(designed_, frame, screen->availableGeometry());
        if (window_->pos() != target)
            window_->move(target);
    }

    QWidget* window_;
    QPoint designed_;
    bool shown_ = false;
    bool settled_ = false;
};

} // namespace

QPoint placedFramePosition(QPoint designed, QSize frame, const QRect& available)
{
    return {fitted(designed.x(), frame.width(), available.left(), available.width()),
            fitted(designed.y(), frame.height(), available.top(), available.height())};
}

void keepOnScreen(QWidget* window, QPoint designed)
{
    window->move(designed);
    // The window is the Placer's parent and deletes it.
    new Placer(window, designed);
}
