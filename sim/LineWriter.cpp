#include "LineWriter.h"

#include <cerrno>
#include <poll.h>
#include <time.h>
#include <unistd.h>

namespace sim {
namespace {

using Clock = std::chrono::steady_clock;

timespec toTimespec(std::chrono::nanoseconds duration)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    return {static_cast<time_t>(seconds.count()), static_cast<long>((duration - seconds).count())};
}

// Waits for deadline; false when stop was signalled first.
bool waitUntil(Clock::time_point deadline, int stop)
{
    for (;;) {
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero())
            return true;
        pollfd watch{stop, POLLIN, 0};
        const timespec timeout = toTimespec(left);
        if (ppoll(&watch, 1, &timeout, nullptr) > 0)
            return false;
    }
}

// A pseudo-terminal master does not block (see PseudoTerminal): what the tool's side cannot
// take any more is lost, as bytes are on a real line whose receiver overflows.
void put(int master, const std::uint8_t* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = write(master, bytes, length);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        bytes += written;
        length -= std::size_t(written);
    }
}

void putPaced(int master, const std::vector<std::uint8_t>& bytes)
{
    // steady_clock is CLOCK_MONOTONIC, so its time points are deadlines for clock_nanosleep.
    const auto start = Clock::now().time_since_epoch();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const timespec deadline = toTimespec(start + LineWriter::ByteTime * long(i));
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
        }
        put(master, &bytes[i], 1);
    }
}

} // namespace

bool LineWriter::send(const std::vector<Burst>& bursts, Clock::time_point requestEnd) const
{
    Clock::time_point previousEnd = requestEnd;
    for (const Burst& burst : bursts) {
        if (!waitUntil(previousEnd + burst.after, stop))
            return false;
        if (paced)
            putPaced(master, burst.bytes);
        else
            put(master, burst.bytes.data(), burst.bytes.size());
        previousEnd = Clock::now();
    }
    return true;
}

} // namespace sim
