#pragma once

// What the wire and the link's time-outs allow one exchange: the figures the benchmarks
// measure against, from the tool's own timing.

#include "DeviceCommands.h"
#include "LinkTiming.h"

namespace exchangelimits {

inline constexpr double ByteSeconds = 10.0 / 19200.0; // 8N1 at 19200 baud
inline constexpr LinkTiming Timing = LinkTiming::standard();

// The time one exchange cannot undercut: a request carrying requestData data bytes and a reply
// carrying replyPayload payload bytes on the wire, then the quiet gap that ends the reply.
constexpr double exchangeFloorSeconds(int requestData, int replyPayload)
{
    return (requestData + frame::RequestOverhead + replyPayload + frame::ReplyOverhead) *
               ByteSeconds +
           0.001 * Timing.quietGap;
}

// The longest one exchange of count data bytes may block by the link's time-outs: a drain
// read, then an attempt's write and read of a whole frame buffer for each attempt, and before
// each retry the short drain that follows an invalid reply.
constexpr double exchangeWorstCaseSeconds(int count)
{
    const double read = 0.001 * Timing.readLimit(frame::BufferSize);
    const double write =
        0.001 * (Timing.writePerByte * (count + frame::RequestOverhead) + Timing.writeConstant);
    const double shortDrain = 0.001 * Timing.drainLimit;
    return read + Timing.attempts * (write + read) + (Timing.attempts - 1) * shortDrain;
}

} // namespace exchangelimits
