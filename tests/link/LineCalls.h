#pragma once

#include <algorithm>
#include <string>
#include <vector>

// The link's operations on its port in order, as the test ports record them: "write", "read",
// "flush", "purge tx", ...
using LineCalls = std::vector<std::string>;

// Whether the line was read before a request went out: how a pending resynchronisation shows,
// the line drained of a reply the last exchange may still be answered with.
inline bool drainedBeforeRequest(const LineCalls& calls)
{
    const auto read = std::find(calls.begin(), calls.end(), "read");
    return read < std::find(calls.begin(), calls.end(), "write");
}
