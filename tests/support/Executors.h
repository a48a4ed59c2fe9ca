#pragma once

#include "LinkExecutor.h"
#include "SerialPort.h"

#include <memory>

// Where a test's session runs its exchanges.
enum class Executor {
    WorkerThread, // as the tool: on the link's thread, ended through the event queue
    Inline,       // each request runs to its end before the call that asked for it returns
};

// Against a simulator on a pseudo-terminal, which answers within a few milliseconds, a test
// whose subject is not the link's own timing need not wait the tool's 350 ms for each request
// a silent module leaves unanswered: 60 ms still leave the simulator ample time on a loaded
// machine, and the quiet gap that ends a reply stays the tool's 20 ms.
constexpr LinkTiming shortLinkTiming()
{
    LinkTiming timing;
    timing.readPerByte = 0;
    timing.readConstant = 60;
    timing.drainLimit = 40;
    return timing;
}

std::unique_ptr<LinkExecutor> makeExecutor(Executor executor, std::unique_ptr<SerialPort> port,
                                           LinkTiming timing = LinkTiming::standard());
