#pragma once

#include <cerrno>
#include <sys/eventfd.h>
#include <system_error>
#include <unistd.h>

namespace sim {

// Tells the server thread to stop: its descriptor becomes readable, which wakes any poll on it
// and stays so.
class StopSignal {
public:
    StopSignal() : fd_(eventfd(0, EFD_CLOEXEC))
    {
        if (fd_ < 0)
            throw std::system_error(errno, std::generic_category(), "eventfd");
    }
    ~StopSignal() { close(fd_); }
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    int fd() const { return fd_; }
    void raise() const { eventfd_write(fd_, 1); }

private:
    int fd_;
};

} // namespace sim
