#include "LinkExecutor.h"
#include "LinkThread.h"

#include <QObject>

#include <deque>

namespace {

class ThreadExecutor final : public LinkExecutor {
public:
    ThreadExecutor(std::unique_ptr<SerialPort> port, LinkTiming timing)
        : thread_(std::move(port), timing, [this] {
              QMetaObject::invokeMethod(
                  &context_, [this] { takeEnded(); }, Qt::QueuedConnection);
          })
    {
    }

    FrameLink& link() override { return thread_.link(); }

    void post(Exchange exchange, std::function<void()> ended) override
    {
        ended_.push_back(std::move(ended));
        thread_.post(std::move(exchange));
    }

private:
    void takeEnded()
    {
        // The thread's count, taken under its lock, is what makes an exchange's result ours to
        // read.
        for (int count = thread_.takeEnded(); count > 0 && !ended_.empty(); --count) {
            const std::function<void()> ended = std::move(ended_.front());
            ended_.pop_front();
            ended();
        }
    }

    // Destroyed after the thread: its queued calls are dropped with it.
    QObject context_;
    std::deque<std::function<void()>> ended_;
    LinkThread thread_;
};

} // namespace

std::unique_ptr<LinkExecutor> makeThreadExecutor(std::unique_ptr<SerialPort> port,
                                                 LinkTiming timing)
{
    return std::make_unique<ThreadExecutor>(std::move(port), timing);
}
