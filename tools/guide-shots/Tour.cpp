#include "Tour.h"

#include <QCoreApplication>

#include <cstdio>

Tour::Tour(std::vector<Step> steps, std::chrono::milliseconds deadline) : steps_(std::move(steps))
{
    connect(&poll_, &QTimer::timeout, this, &Tour::poll);
    poll_.start(20);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &Tour::giveUp);
    deadline_.start(deadline);
}

void Tour::poll()
{
    if (finished())
        return;
    const Step& step = steps_[next_];
    const auto now = std::chrono::steady_clock::now();
    if (!waitingToSettle_) {
        if (!step.ready())
            return;
        waitingToSettle_ = true;
        readySince_ = now;
    }
    if (now - readySince_ < step.settle)
        return;
    waitingToSettle_ = false;
    ++next_; // before acting: the action may end the application
    step.act();
}

void Tour::giveUp()
{
    if (finished())
        return;
    std::fprintf(stderr, "gave up waiting for: %s\n", qUtf8Printable(steps_[next_].what));
    // Also ends the modal loops under way, and any that a handler opens while they unwind.
    QCoreApplication::exit(1);
}
