#pragma once

#include "GuardedConnect.h"

#include <QTimer>

#include <chrono>

namespace shell {

// A stopped repeating timer owned by owner whose ticks run handler through runGuarded. It is
// precise: the default coarse type lets a 500 ms period drift by up to 5 %. Like every Qt
// timer it also fires inside the modal loops of message boxes and dialogs.
template <typename Owner, typename Handler>
QTimer* makeTimer(Owner* owner, Handler handler,
                  std::chrono::milliseconds interval = std::chrono::milliseconds(500))
{
    auto* timer = new QTimer(owner);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(interval);
    connectHandler(timer, &QTimer::timeout, owner, handler);
    return timer;
}

} // namespace shell
