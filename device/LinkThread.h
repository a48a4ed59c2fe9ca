#pragma once

#include "FrameLink.h"
#include "SerialPort.h"

#include <chrono>
#include <functional>
#include <memory>

// The thread where the link's exchanges run, one at a time in the order handed over. Standard
// primitives only, so that a thread checker sees every hand-over: an exchange goes over, and
// its end comes back, through the thread's mutex; the session's thread is only woken by wake,
// which carries no data.
class LinkThread {
public:
    using Exchange = std::function<void(FrameLink&)>;

    // The link on port with timing; wake runs on the link's thread after each exchange has
    // ended.
    LinkThread(std::unique_ptr<SerialPort> port, LinkTiming timing, std::function<void()> wake);
    // Runs no exchange not yet begun and waits at most wait for the one under way; a thread
    // still inside a system call then is left to finish on its own, keeping the link (and
    // closing the port) until it does, and wakes no one.
    ~LinkThread();
    LinkThread(const LinkThread&) = delete;
    LinkThread& operator=(const LinkThread&) = delete;

    static constexpr std::chrono::milliseconds ShutdownWait{2000};

    // Only requestStop() and clearStop() may be called on it from the session's thread.
    FrameLink& link();
    void post(Exchange exchange);
    // How many exchanges have ended since the last call.
    int takeEnded();

private:
    struct Shared;
    static void serve(const std::shared_ptr<Shared>& shared);

    std::shared_ptr<Shared> shared_;
};
