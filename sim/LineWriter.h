#pragma once

#include "Fault.h"

#include <chrono>
#include <vector>

namespace sim {

// Puts replies on the master side of the line, at the speed of the serial line when paced:
// 10 bits a byte at 19200 baud. The bytes of a burst are timed against absolute deadlines, so
// that a late wake-up makes the following bytes catch up instead of opening a gap in which
// the tool would take the reply for finished.
struct LineWriter {
    static constexpr std::chrono::nanoseconds ByteTime{10 * 1'000'000'000LL / 19200};

    int master = -1;
    int stop = -1; // a StopSignal's descriptor
    bool paced = true;

    // Sends the bursts of the reply to a request that ended at requestEnd. Returns false when
    // stop was signalled before all of it was out; a burst is never cut short.
    bool send(const std::vector<Burst>& bursts,
              std::chrono::steady_clock::time_point requestEnd) const;
};

} // namespace sim
