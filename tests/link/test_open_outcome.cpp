// Why the system serial port does not open, each cause on a real node: no such port, no serial
// port, the kernel's console, no permission (as an unprivileged user), busy with the holder named
// or unseen; and that a busy port or a console is left untouched while a simulator's own hold
// does not count.

#include "HolderProcess.h"
#include "PausedCopy.h"
#include "PtyPair.h"
#include "ScratchRuntimeDirectory.h"
#include "SerialPortPosix.h"
#include "SimulatorRegistry.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <grp.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

namespace fs = std::filesystem;
using Cause = OpenOutcome::Cause;

struct NameCase {
    const char* name;
    Cause cause;
};

class OpenOutcomeOfName : public testing::TestWithParam<NameCase> {};

TEST_P(OpenOutcomeOfName, Is)
{
    auto port = makeSystemSerialPort();
    const OpenOutcome outcome = port->open(GetParam().name);
    EXPECT_EQ(outcome.cause, GetParam().cause) << GetParam().name;
    EXPECT_FALSE(port->isOpen());
}

INSTANTIATE_TEST_SUITE_P(Names, OpenOutcomeOfName,
                         testing::Values(NameCase{"ttyNOSUCHPORT", Cause::NoSuchPort},
                                         NameCase{"/dev/serial/by-id/usb-none", Cause::NoSuchPort},
                                         NameCase{"", Cause::NoSuchPort},
                                         NameCase{"null", Cause::NotSerial},
                                         NameCase{"/dev", Cause::NotSerial},
                                         NameCase{"ptmx", Cause::NotSerial}));

bool echoes(int fd)
{
    termios line{};
    return tcgetattr(fd, &line) == 0 && (line.c_lflag & ECHO) != 0;
}

TEST(OpenOutcome, PortThatAnotherProgramHoldsIsBusyAndLeftAlone)
{
    for (const HolderProcess::Lock lock : {HolderProcess::Lock::None, HolderProcess::Lock::Flock}) {
        PtyPair pty;
        ASSERT_TRUE(echoes(pty.keeper())); // as a new terminal is; opening makes it raw
        const HolderProcess holder(pty.slavePath(), lock);
        ASSERT_GT(holder.pid(), 0);
        auto port = makeSystemSerialPort();
        const OpenOutcome outcome = port->open(pty.portName());
        EXPECT_EQ(outcome.cause, Cause::Busy);
        EXPECT_EQ(outcome.holder, "sleep");
        EXPECT_TRUE(echoes(pty.keeper())) << "the line settings were touched";
    }
}

// A terminal that the kernel writes its console to is refused before it is opened (opening
// moves DTR and the line settings), under its name or through a link, as by-path aliases are;
// the same terminal opens when the kernel's consoles are elsewhere.
TEST(OpenOutcome, KernelsConsoleIsRefusedUnopened)
{
    PtyPair pty;
    struct stat node {};
    ASSERT_EQ(stat(pty.slavePath().c_str(), &node), 0);
    const std::string consoles = "tty0 -WU (E  p  ) 4:1\nttyS0 -W- (EC  p a) " +
                                 std::to_string(major(node.st_rdev)) + ':' +
                                 std::to_string(minor(node.st_rdev)) + '\n';
    const fs::path alias =
        fs::temp_directory_path() / ("zelvo-console-alias-" + std::to_string(getpid()));
    fs::create_symlink(pty.slavePath(), alias);
    for (const std::string& name : {pty.portName(), alias.string()}) {
        auto port = makePosixSerialPort([&] { return consoles; });
        EXPECT_EQ(port->open(name).cause, Cause::SystemConsole) << name;
        EXPECT_FALSE(port->isOpen());
        EXPECT_TRUE(echoes(pty.keeper())) << "the line settings were touched";
    }
    fs::remove(alias);
    auto port = makePosixSerialPort([] { return std::string("tty0 -WU (E  p  ) 4:1\n"); });
    EXPECT_EQ(port->open(pty.portName()).cause, Cause::Opened);
}

// A simulator keeps its own end of the port open, and holds the master side besides; a program
// that has only the port open is busy with it, even when it has announced it as a simulator.
TEST(OpenOutcome, SimulatorsOwnHoldDoesNotCountAndNoAnnouncementHidesAHolder)
{
    const ScratchRuntimeDirectory runtime;
    ASSERT_FALSE(simulator_ports::registryDirectory().empty());
    for (const bool keepsMaster : {true, false}) {
        PtyPair pty;
        const PausedCopy simulator([&] {
            if (!keepsMaster)
                pty.closeMaster();
        });
        std::ofstream(runtime.entry(simulator.pid())) << pty.portName() << '\n';
        auto port = makeSystemSerialPort();
        EXPECT_EQ(port->open(pty.portName()).cause, keepsMaster ? Cause::Opened : Cause::Busy)
            << (keepsMaster ? "both ends" : "the port alone");
    }
}

// What an installer outside the port's group meets. As root (CI) the check runs as nobody, for
// whom a pseudo-terminal of root's is out of reach; otherwise the port is made unreadable to us.
TEST(OpenOutcome, NoPermissionNamesThePortsGroup)
{
    PtyPair pty;
    ASSERT_EQ(chmod(pty.slavePath().c_str(), 0), 0);
    struct stat node {};
    ASSERT_EQ(stat(pty.slavePath().c_str(), &node), 0);
    const std::string group = getgrgid(node.st_gid)->gr_name;
    const std::optional<int> result = runUnprivileged([&] {
        const OpenOutcome outcome = makeSystemSerialPort()->open(pty.slavePath());
        return outcome.cause == Cause::NoPermission && outcome.group == group ? 0 : 1;
    });
    ASSERT_TRUE(result.has_value()) << "could not run as an unprivileged user";
    EXPECT_EQ(*result, 0);
}

// Another user's or root's program cannot be seen by an ordinary user; the system's refusal
// (TIOCEXCL) still tells that the port is busy.
TEST(OpenOutcome, HolderThatCannotBeSeenIsBusyWithoutAName)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root: a holder hidden from us must be another user's process";
    PtyPair pty;
    ASSERT_EQ(chmod(pty.slavePath().c_str(), 0666), 0);
    const HolderProcess holder(pty.slavePath(), HolderProcess::Lock::Exclusive);
    ASSERT_GT(holder.pid(), 0);
    const std::optional<int> result = runUnprivileged([&] {
        const OpenOutcome outcome = makeSystemSerialPort()->open(pty.slavePath());
        return outcome.cause == Cause::Busy && outcome.holder.empty() ? 0 : 1;
    });
    ASSERT_TRUE(result.has_value()) << "could not run as an unprivileged user";
    EXPECT_EQ(*result, 0);
}

} // namespace
