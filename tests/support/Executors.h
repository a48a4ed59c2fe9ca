#pragma once

#include "LinkExecutor.h"
#include "SerialPort.h"

#include <memory>

// Where a test's session runs its exchanges.
enum class Executor {
    WorkerThread, // as the tool: on the link's thread, ended through the event queue
    Inline,       // each request runs to its end before the call that asked for it returns
};

std::unique_ptr<LinkExecutor> makeExecutor(Executor executor, std::unique_ptr<SerialPort> port);
