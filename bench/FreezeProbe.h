#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <chrono>

// Notes the longest gap between two of its ticks while measuring: how long the GUI thread was
// away from its event loop (a modal box's own loop counts as the event loop).
class FreezeProbe : public QObject {
public:
    FreezeProbe()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (measuring_)
                longest_ = std::max(longest_, sinceTick_.elapsed());
            sinceTick_.start();
        });
        sinceTick_.start();
        timer_.start(std::chrono::milliseconds(5));
    }

    void measure(bool on) { measuring_ = on; }
    // Starts measuring anew.
    void restart()
    {
        longest_ = 0;
        sinceTick_.start();
        measuring_ = true;
    }
    qint64 longestMs() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer sinceTick_;
    bool measuring_ = false;
    qint64 longest_ = 0;
};
