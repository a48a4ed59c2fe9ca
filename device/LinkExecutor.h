#pragma once

#include "FrameLink.h"

#include <functional>
#include <memory>

// Where the device session's exchanges run over the link: one at a time, in the order posted.
// The tool runs them on a thread of its own (makeThreadExecutor); a test may run each to its end
// inside post.
class LinkExecutor {
public:
    using Exchange = std::function<void(FrameLink&)>;

    virtual ~LinkExecutor() = default;

    // Only requestStop() and clearStop() may be called on it while an exchange runs.
    virtual FrameLink& link() = 0;
    // Runs exchange; ended runs on the session's thread once it has ended, with what it wrote
    // visible there. An exchange not begun when the executor is destroyed never runs, and no
    // ended runs after that.
    virtual void post(Exchange exchange, std::function<void()> ended) = 0;
};

// The link, with timing, on a thread of its own (LinkThread); ended comes through the event
// queue of the thread that made it.
std::unique_ptr<LinkExecutor> makeThreadExecutor(std::unique_ptr<SerialPort> port,
                                                 LinkTiming timing = LinkTiming::standard());
