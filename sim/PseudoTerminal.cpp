#include "PseudoTerminal.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <stdlib.h>
#include <string_view>
#include <sys/ioctl.h>
#include <system_error>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace sim {
namespace {

[[noreturn]] void fail(const char* what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

// Closes the descriptors unless the constructor got through.
struct CloseOnFailure {
    int& master;
    int& slave;
    bool done = false;
    ~CloseOnFailure()
    {
        if (done)
            return;
        if (slave >= 0)
            close(slave);
        if (master >= 0)
            close(master);
    }
};

} // namespace

PseudoTerminal::PseudoTerminal()
{
    CloseOnFailure guard{master_, slave_};
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0)
        fail("posix_openpt");
    if (fcntl(master_, F_SETFD, FD_CLOEXEC) != 0 ||
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK) != 0)
        fail("fcntl on the pseudo-terminal master");
    if (grantpt(master_) != 0 || unlockpt(master_) != 0)
        fail("unlocking the pseudo-terminal");
    std::array<char, 64> path{};
    if (ptsname_r(master_, path.data(), path.size()) != 0)
        fail("ptsname_r");

    slave_ = open(path.data(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0)
        fail("opening the pseudo-terminal slave");
    termios line{};
    if (tcgetattr(slave_, &line) != 0)
        fail("tcgetattr");
    cfmakeraw(&line);
    cfsetspeed(&line, B19200);
    if (tcsetattr(slave_, TCSANOW, &line) != 0)
        fail("tcsetattr");

    constexpr std::string_view DevPrefix = "/dev/";
    portName_ = std::string_view(path.data()).substr(DevPrefix.size());
    guard.done = true;
}

PseudoTerminal::~PseudoTerminal()
{
    // The slave's input queue empties as the tool reads it; closing the master would discard
    // what is left. Wait for it a little, not for a tool that has the port closed.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    int waiting = 0;
    while (ioctl(slave_, TIOCINQ, &waiting) == 0 && waiting > 0 &&
           std::chrono::steady_clock::now() < giveUp)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    close(master_);
    close(slave_);
}

} // namespace sim
