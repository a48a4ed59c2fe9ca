// The serial port on POSIX systems: termios for the line, ppoll with non-blocking reads for
// the time-outs, TIOCEXCL plus flock for exclusive use, and a port that another program holds
// (PortHolders.h) or that is the kernel's console (SystemConsoles.h) found before it is opened.

#include "SerialPortPosix.h"

#include "PortHolders.h"
#include "SimulatorRegistry.h"
#include "SystemConsoles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Microsecond resolution for the deadlines: a millisecond clock would end quiet gaps up to
// 1 ms early.
using Micros = long long;

Micros nowUs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<Micros>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

// A time-out budget of multiplier * count + constant milliseconds, in microseconds.
Micros budget(std::uint32_t multiplier, std::size_t count, std::uint32_t constant)
{
    return 1000 * (Micros{multiplier} * static_cast<Micros>(count) + Micros{constant});
}

timespec untilDeadline(Micros deadline)
{
    const Micros left = std::max<Micros>(0, deadline - nowUs());
    return timespec{static_cast<time_t>(left / 1000000), static_cast<long>(left % 1000000) * 1000};
}

bool isGoneErrno(int err)
{
    return err == EIO || err == ENXIO || err == ENODEV;
}

// Names a device under /dev unless already absolute. Refuses an empty name and one that
// carries a NUL, which the C library would silently cut short.
bool devicePath(std::string_view name, std::string& path)
{
    if (name.empty() || name.find('\0') != std::string_view::npos)
        return false;
    path = name.front() == '/' ? std::string(name) : "/dev/" + std::string(name);
    return true;
}

// The driver name that /proc/devices gives a character major, or "".
std::string characterDriverName(unsigned major)
{
    std::FILE* f = std::fopen("/proc/devices", "re");
    if (!f)
        return {};
    char line[128];
    bool inCharacterSection = false;
    std::string name;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "Character devices:", 18) == 0) {
            inCharacterSection = true;
            continue;
        }
        if (std::strncmp(line, "Block devices:", 14) == 0)
            break;
        unsigned number = 0;
        char driver[100] = {};
        if (inCharacterSection && std::sscanf(line, "%u %99s", &number, driver) == 2 &&
            number == major) {
            name = driver;
            break;
        }
    }
    std::fclose(f);
    return name;
}

// Terminals that are no serial port: the process's own terminal (tty), the system console and
// the pseudo-terminal multiplexer (major 5), and the virtual consoles tty0 to tty63 (major 4,
// below the minors of the serial ports ttyS*). Frames written there land on someone's screen.
bool isTerminalButNoSerialPort(dev_t device)
{
    constexpr unsigned AuxiliaryTerminalMajor = 5;
    constexpr unsigned VirtualConsoleMajor = 4;
    constexpr unsigned FirstSerialPortMinor = 64;
    return major(device) == AuxiliaryTerminalMajor ||
           (major(device) == VirtualConsoleMajor && minor(device) < FirstSerialPortMinor);
}

// A terminal device, judged before opening it: opening some other character devices has side
// effects (a watchdog starts counting), so isatty() after the fact is too late.
bool isTerminalNode(dev_t device)
{
    char link[64];
    std::snprintf(link, sizeof link, "/sys/dev/char/%u:%u/subsystem", major(device), minor(device));
    char target[256];
    const ssize_t length = readlink(link, target, sizeof target - 1);
    if (length > 0) {
        target[length] = '\0';
        const char* base = std::strrchr(target, '/');
        return base && std::strcmp(base + 1, "tty") == 0;
    }
    // Pseudo-terminal slaves have no sysfs node.
    return characterDriverName(major(device)) == "pts";
}

OpenOutcome busy(std::string holder)
{
    OpenOutcome outcome = OpenOutcome::failed(OpenOutcome::Cause::Busy);
    outcome.holder = std::move(holder);
    return outcome;
}

OpenOutcome refused(int error)
{
    OpenOutcome outcome = OpenOutcome::failed(OpenOutcome::Cause::Refused);
    outcome.systemError = error;
    return outcome;
}

// The group that may open node (dialout for the USB-serial adapters on Debian), or dialout
// when the node cannot be seen.
OpenOutcome noPermission(const struct stat* node)
{
    OpenOutcome outcome = OpenOutcome::failed(OpenOutcome::Cause::NoPermission);
    const group* owner = node != nullptr ? getgrgid(node->st_gid) : nullptr;
    outcome.group = owner != nullptr && owner->gr_name != nullptr ? owner->gr_name : "dialout";
    return outcome;
}

OpenOutcome openError(int error, const struct stat& node)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return noPermission(&node);
    case EBUSY: // TIOCEXCL of an opener we could not see
        return busy({});
    case ENOENT:
    case ENXIO: // a node left behind by an adapter that is gone
    case ENODEV:
        return OpenOutcome::failed(OpenOutcome::Cause::NoSuchPort);
    default:
        return refused(error);
    }
}

// Our own process, and the simulators on the device, which keep their own end open.
std::vector<pid_t> processesToIgnore(dev_t device)
{
    std::vector<pid_t> ignored{getpid()};
    for (const simulator_ports::Registration& simulator : simulator_ports::registrations()) {
        struct stat port {};
        if (::stat(("/dev/" + simulator.portName).c_str(), &port) == 0 && port.st_rdev == device)
            ignored.push_back(simulator.pid);
    }
    return ignored;
}

class PosixSerialPort final : public SerialPort {
public:
    explicit PosixSerialPort(std::function<std::string()> consolesText)
        : consolesText_(std::move(consolesText))
    {
    }
    ~PosixSerialPort() override { close(); }

    OpenOutcome open(std::string_view name) override
    {
        using Cause = OpenOutcome::Cause;
        if (fd_ >= 0)
            return refused(EBUSY);
        std::string path;
        struct stat before {};
        if (!devicePath(name, path))
            return OpenOutcome::failed(Cause::NoSuchPort);
        if (::stat(path.c_str(), &before) != 0)
            return errno == EACCES ? noPermission(nullptr) : OpenOutcome::failed(Cause::NoSuchPort);
        if (!S_ISCHR(before.st_mode) || !isTerminalNode(before.st_rdev) ||
            isTerminalButNoSerialPort(before.st_rdev))
            return OpenOutcome::failed(Cause::NotSerial);
        if (isKernelConsole(before.st_rdev))
            return OpenOutcome::failed(Cause::SystemConsole);
        if (const std::optional<PortHolder> holder =
                findPortHolder(path, processesToIgnore(before.st_rdev)))
            return busy(holder->program);

        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return openError(errno, before);
        struct stat after {};
        termios saved{};
        // The node may have been swapped between stat and open.
        const bool same = ::fstat(fd, &after) == 0 && S_ISCHR(after.st_mode) &&
                          after.st_rdev == before.st_rdev && isatty(fd);
        // TIOCEXCL keeps out other openers but not root; the lock covers root too. Either
        // failing means another opener was there first, one that we could not see.
        const bool ours = same && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::ioctl(fd, TIOCEXCL) == 0;
        if (!ours || ::tcgetattr(fd, &saved) != 0) {
            ::close(fd);
            return same && !ours ? busy({}) : OpenOutcome::failed(Cause::NotSerial);
        }

        termios line = saved;
        cfmakeraw(&line); // binary frames: no echo, no translation
        // A three-wire line: whatever the last program left, no flow control of either kind
        // (an unwired CTS would stall every write, XON/XOFF would eat 0x11 and 0x13) and the
        // modem-control lines ignored.
        line.c_iflag &= ~(INPCK | IXON | IXOFF | IXANY);
        line.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
        line.c_cflag |= CS8 | CREAD | CLOCAL;
        line.c_cc[VMIN] = 0;
        line.c_cc[VTIME] = 0;
        cfsetispeed(&line, B19200);
        cfsetospeed(&line, B19200);
        ::tcsetattr(fd, TCSANOW, &line);
        // Adapters that power the device's side from DTR or RTS need them up; a
        // pseudo-terminal has no such lines and refuses, which changes nothing.
        const int modemLines = TIOCM_DTR | TIOCM_RTS;
        ::ioctl(fd, TIOCMBIS, &modemLines);

        fd_ = fd;
        savedLine_ = saved;
        gone_ = false;
        return {};
    }

    void close() override
    {
        if (fd_ < 0)
            return;
        if (!gone_) {
            ::tcsetattr(fd_, TCSANOW, &savedLine_);
            ::ioctl(fd_, TIOCNXCL);
        }
        ::close(fd_); // also drops the lock
        fd_ = -1;
    }

    bool isOpen() const override { return fd_ >= 0; }

    CommTimeouts timeouts() const override { return timeouts_; }
    void setTimeouts(const CommTimeouts& timeouts) override { timeouts_ = timeouts; }

    std::size_t write(const std::uint8_t* bytes, std::size_t length) override
    {
        if (!usable())
            return 0;
        const Micros deadline =
            nowUs() + budget(timeouts_.writeTotalMultiplier, length, timeouts_.writeTotalConstant);
        const bool limited =
            timeouts_.writeTotalMultiplier != 0 || timeouts_.writeTotalConstant != 0;
        std::size_t sent = 0;
        while (sent < length) {
            const ssize_t n = ::write(fd_, bytes + sent, length - sent);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != EAGAIN) {
                noteError(errno);
                break;
            }
            if (!waitFor(POLLOUT, limited ? deadline : -1))
                break;
        }
        return sent;
    }

    std::size_t read(std::uint8_t* bytes, std::size_t capacity) override
    {
        if (!usable())
            return 0;
        const bool totalLimited =
            timeouts_.readTotalMultiplier != 0 || timeouts_.readTotalConstant != 0;
        const Micros total = totalLimited ? nowUs() + budget(timeouts_.readTotalMultiplier,
                                                             capacity, timeouts_.readTotalConstant)
                                          : -1;
        Micros deadline = total;
        std::size_t got = 0;
        // With VMIN = VTIME = 0 a read of an idle line returns 0, so only a 0 that follows a
        // readiness report means end of file.
        while (got < capacity && waitFor(POLLIN, deadline)) {
            const ssize_t n = ::read(fd_, bytes + got, capacity - got);
            if (n > 0) {
                got += static_cast<std::size_t>(n);
                if (timeouts_.readInterval != 0) {
                    const Micros quiet = nowUs() + budget(0, 0, timeouts_.readInterval);
                    deadline = total < 0 ? quiet : std::min(total, quiet);
                }
            } else if (n == 0) { // the other end hung up
                gone_ = true;
                break;
            } else if (errno != EINTR && errno != EAGAIN) {
                noteError(errno);
                break;
            }
        }
        return got;
    }

    void purge(Purge what) override
    {
        // Only bytes not yet sent are dropped: leftovers of a timed-out write would otherwise
        // run into the next request.
        if (usable() && what == Purge::TransmitAbort)
            ::tcflush(fd_, TCOFLUSH);
    }

    void flushInput() override
    {
        if (usable())
            ::tcflush(fd_, TCIFLUSH);
    }

    bool deviceGone() const override { return gone_; }

private:
    bool usable() const { return fd_ >= 0 && !gone_; }

    // Any terminal can be the kernel's console (console=ttyS0, or a USB adapter's ttyUSB0),
    // under whatever name or link it is reached; judged by the device it resolves to.
    bool isKernelConsole(dev_t device) const
    {
        const std::vector<dev_t> consoles = consoleDevices(consolesText_());
        return std::find(consoles.begin(), consoles.end(), device) != consoles.end();
    }

    void noteError(int err)
    {
        if (isGoneErrno(err))
            gone_ = true;
    }

    // Waits until the descriptor is ready for events or the deadline (-1: none) passes.
    // False on time-out, on a hang-up and on errors; a hang-up marks the device gone.
    bool waitFor(short events, Micros deadline)
    {
        for (;;) {
            pollfd p{fd_, events, 0};
            timespec left{};
            if (deadline >= 0)
                left = untilDeadline(deadline);
            const int r = ::ppoll(&p, 1, deadline >= 0 ? &left : nullptr, nullptr);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0) {
                noteError(errno);
                return false;
            }
            if (r == 0)
                return false;
            if (p.revents & events)
                return true; // read() tells data from end of file
            if (p.revents & (POLLHUP | POLLERR | POLLNVAL))
                gone_ = true;
            return false;
        }
    }

    std::function<std::string()> consolesText_;
    int fd_ = -1;
    termios savedLine_{};
    CommTimeouts timeouts_{};
    bool gone_ = false;
};

} // namespace

std::unique_ptr<SerialPort> makePosixSerialPort(std::function<std::string()> consolesText)
{
    return std::make_unique<PosixSerialPort>(std::move(consolesText));
}

std::unique_ptr<SerialPort> makeSystemSerialPort()
{
    return makePosixSerialPort(systemConsolesText);
}
