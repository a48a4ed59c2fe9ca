/*
 * Runs posted exchanges one after another on a detached thread that owns the link's working life.
 * The session's side and the thread meet in Shared: post queues an exchange, serve runs it and
 * counts it as ended, wake prompts the session, and takeEnded collects the count. Queue, count and
 * flags are touched only under the mutex.
 */
#include "LinkThread.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

struct LinkThread::Shared {
    Shared(std::unique_ptr<SerialPort> port, LinkTiming timing, std::function<void()> wakeUp)
        : wake(std::move(wakeUp))
    {
        link.emplace(std::move(port), timing);
    }

    std::optional<FrameLink> link; // closed by the thread as it ends
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Exchange> queue;
    std::function<void()> wake; // emptied when the thread is left on its own
    int ended = 0;
    bool stopping = false;
    bool finished = false;
};

LinkThread::LinkThread(std::unique_ptr<SerialPort> port, LinkTiming timing,
                       std::function<void()> wake)
    : shared_(std::make_shared<Shared>(std::move(port), timing, std::move(wake)))
{
    // The thread holds its own reference to Shared, so the link and the mutex outlive this object
    // if the destructor gives up waiting.
    std::thread([shared = shared_] { serve(shared); }).detach();
}

LinkThread::~LinkThread()
{
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->queue.clear();
    shared_->changed.notify_all();
    // The wait releases the mutex, which serve needs in order to count its last exchange and set
    // finished.
    if (shared_->changed.wait_for(lock, ShutdownWait, [this] { return shared_->finished; }))
        return;
    // Still under the mutex, the same one serve holds when it tests and calls wake, so no wake can
    // start once the destructor has returned.
    shared_->wake = nullptr;
    std::fprintf(stderr,
                 "zelvo: the link's thread did not stop within %lld ms; left to finish "
                 "on its own\n",
                 static_cast<long long>(ShutdownWait.count()));
}

FrameLink& LinkThread::link()
{
    return *shared_->link;
}

void LinkThread::post(Exchange exchange)
{
    const std::lock_guard lock(shared_->mutex);
    shared_->queue.push_back(std::move(exchange));
    shared_->changed.notify_all();
}

int LinkThread::takeEnded()
{
    const std::lock_guard lock(shared_->mutex);
    // Reading and resetting in one locked step loses no end: after three exchanges one call gives
    // 3 and the next 0.
    return std::exchange(shared_->ended, 0);
}

void LinkThread::serve(const std::shared_ptr<Shared>& shared)
{
    std::unique_lock lock(shared->mutex);
    for (;;) {
        shared->changed.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
        if (shared->stopping)
            break;
        const LinkThread::Exchange exchange = std::move(shared->queue.front());
        shared->queue.pop_front();
        // Unlocked while the exchange runs, so that post, takeEnded and the destructor need not
        // wait for the serial traffic.
        lock.unlock();
        exchange(*shared->link);
        lock.lock();
        ++shared->ended;
        // Called with the mutex held, so wake must not call post or takeEnded directly: either
        // would lock the same mutex again.
        if (shared->wake)
            shared->wake();
    }
    // Closed here, before the session's thread is told: the port is free when it goes on.
    shared->link.reset();
    shared->finished = true;
    shared->changed.notify_all();
}
