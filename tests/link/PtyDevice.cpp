#include "PtyDevice.h"

#include <cstdlib>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

PtyDevice::PtyDevice(std::vector<Answer> script)
    : script_(std::move(script)), server_(&PtyDevice::serve, this)
{
    // A serial line echoes nothing back: bytes sent before the link opens the port must not
    // come back to the device as if the link had sent them.
    termios line{};
    if (::tcgetattr(pty_.keeper(), &line) != 0)
        std::abort();
    cfmakeraw(&line);
    if (::tcsetattr(pty_.keeper(), TCSANOW, &line) != 0)
        std::abort();
}

PtyDevice::~PtyDevice()
{
    stopping_ = true;
    server_.join();
}

void PtyDevice::sendUnasked(const Bytes& bytes)
{
    if (::write(pty_.master(), bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        std::abort();
}

std::vector<Bytes> PtyDevice::requests() const
{
    const std::lock_guard lock(mutex_);
    return requests_;
}

void PtyDevice::serve()
{
    constexpr std::size_t Header = 5; // start, command, address high and low, count
    Bytes pending;
    while (!stopping_) {
        pollfd watch{pty_.master(), POLLIN, 0};
        if (::poll(&watch, 1, 10) <= 0)
            continue;
        std::uint8_t chunk[256];
        const ssize_t n = ::read(pty_.master(), chunk, sizeof chunk);
        if (n <= 0)
            continue;
        pending.insert(pending.end(), chunk, chunk + n);
        // The link sends whole frames only, so the count byte tells where each one ends.
        while (pending.size() >= Header && pending.size() >= pending[4] + Header + 1u) {
            const auto end = pending.begin() + pending[4] + Header + 1;
            std::size_t index = 0;
            {
                const std::lock_guard lock(mutex_);
                requests_.emplace_back(pending.begin(), end);
                index = requests_.size() - 1;
            }
            pending.erase(pending.begin(), end);
            if (!script_.empty())
                answer(script_[std::min(index, script_.size() - 1)]);
        }
    }
}

void PtyDevice::answer(const Answer& answer)
{
    for (const Burst& burst : answer) {
        std::this_thread::sleep_for(burst.after);
        sendUnasked(burst.bytes);
    }
}
