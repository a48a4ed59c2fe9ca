#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

// A user's walk through the tool, played from a timer that keeps running inside the modal
// loops the walk opens. Each step waits until its condition holds, lets the screen settle for
// a moment and acts. An action that opens a modal loop must do it from the event loop (a
// zero-time single shot): the timer is not re-entered while an action runs.
class Tour : public QObject {
public:
    struct Step {
        QString what;
        std::function<bool()> ready;
        std::function<void()> act;
        std::chrono::milliseconds settle{0};
    };

    // Past the deadline the tour names the step it was waiting for and ends the application
    // with exit code 1.
    Tour(std::vector<Step> steps, std::chrono::milliseconds deadline);

    bool finished() const { return next_ == steps_.size(); }

private:
    void poll();
    void giveUp();

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    std::chrono::steady_clock::time_point readySince_{};
    bool waitingToSettle_ = false;
    QTimer poll_;
    QTimer deadline_;
};
