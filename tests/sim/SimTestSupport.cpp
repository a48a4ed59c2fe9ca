/*
 * Implements the test's end of a serial line: it opens the device raw at 19200 baud, writes
 * requests and collects replies. A reply has no known length here, so read ends it by silence: one
 * deadline for the first byte, then a new, shorter one after each chunk. The descriptor is
 * non-blocking, and waiting is done in poll.
 */
#include "SimTestSupport.h"

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

int millisecondsUntil(Clock::time_point deadline)
{
    // Rounds up so that poll does not wake early: 0.4 ms left waits 1 ms, and a deadline already
    // past gives 0.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return std::max(0, int(left.count()));
}

} // namespace

TestPort::TestPort(const std::string& portName)
    : fd_(::open(("/dev/" + portName).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
{
    termios line{};
    if (fd_ < 0 || tcgetattr(fd_, &line) != 0)
        throw std::runtime_error("cannot open /dev/" + portName);
    cfmakeraw(&line);
    cfsetspeed(&line, B19200);
    tcsetattr(fd_, TCSANOW, &line);
}

TestPort::~TestPort()
{
    ::close(fd_);
}

void TestPort::send(const Bytes& bytes)
{
    ASSERT_EQ(::write(fd_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
}

Received TestPort::read(std::chrono::milliseconds firstWithin, std::chrono::milliseconds quietGap)
{
    Received received;
    const auto start = Clock::now();
    auto deadline = start + firstWithin;
    while (received.bytes.size() < 100) {
        pollfd watch{fd_, POLLIN, 0};
        if (::poll(&watch, 1, millisecondsUntil(deadline)) <= 0 || !(watch.revents & POLLIN))
            break;
        std::uint8_t chunk[100];
        // Asks only for what is left of the 100 bytes, so neither the chunk nor the total can
        // exceed them.
        const ssize_t got = ::read(fd_, chunk, 100 - received.bytes.size());
        if (got <= 0)
            break;
        const auto now = Clock::now();
        // Must come before the insert below, as an empty buffer is what marks the first chunk.
        if (received.bytes.empty())
            received.firstAfter = now - start;
        received.span = now - start - received.firstAfter;
        received.bytes.insert(received.bytes.end(), chunk, chunk + got);
        deadline = now + quietGap;
    }
    return received;
}

Bytes TestPort::exchange(const Bytes& request)
{
    send(request);
    return read().bytes;
}

bool TestPort::hungUp() const
{
    pollfd watch{fd_, POLLIN, 0};
    return ::poll(&watch, 1, 0) > 0 && (watch.revents & POLLHUP);
}
