#pragma once

#include "FrameLink.h"
#include "SerialPort.h"

#include <QObject>

#include <functional>
#include <memory>

// The frame link where the session's exchanges run: on the session's worker thread, reached
// only through queued calls, or on the session's own thread when it runs them inline.
class LinkWorker : public QObject {
    Q_OBJECT
public:
    explicit LinkWorker(std::unique_ptr<SerialPort> port) : link_(std::move(port)) {}

    // Only requestStop() and clearStop() may be called on it from another thread.
    FrameLink& link() { return link_; }

    // Runs exchange on the link, then emits ran().
    void run(const std::function<void(FrameLink&)>& exchange)
    {
        exchange(link_);
        Q_EMIT ran();
    }

Q_SIGNALS:
    void ran();

private:
    FrameLink link_;
};
