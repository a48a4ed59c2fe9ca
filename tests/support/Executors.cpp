/*
 * Chooses between the link's thread executor and one that runs each exchange inside post, on the
 * caller's thread.
 */
#include "Executors.h"

namespace {

class InlineExecutor final : public LinkExecutor {
public:
    InlineExecutor(std::unique_ptr<SerialPort> port, LinkTiming timing)
        : link_(std::move(port), timing)
    {
    }

    FrameLink& link() override { return link_; }
    void post(Exchange exchange, std::function<void()> ended) override
    {
        exchange(link_);
        // Called before post returns, without an event loop, so the caller must have its state
        // ready before it posts.
        ended();
    }

private:
    FrameLink link_;
};

} // namespace

std::unique_ptr<LinkExecutor> makeExecutor(Executor executor, std::unique_ptr<SerialPort> port,
                                           LinkTiming timing)
{
    if (executor == Executor::Inline)
        return std::make_unique<InlineExecutor>(std::move(port), timing);
    return makeThreadExecutor(std::move(port), timing);
}
