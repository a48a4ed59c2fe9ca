/*
 * Checks the registry in which simulators list their ports: one file per process, named by its pid
 * and holding a port name, in a private directory. Each test has its own runtime directory, so
 * entries don't carry over between tests. registerPort and unregisterPort act on the calling
 * process's entry, while plant writes one by hand for a given pid. registeredPorts then reads the
 * entries back and deletes the stale ones.
 */
#include "PseudoTerminal.h"
#include "SimTestSupport.h"
#include "SimulatorRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace simulator_ports;

class SimulatorPorts : public ::testing::Test {
protected:
    void plant(pid_t pid, const std::string& portName)
    {
        std::ofstream(runtime.entry(pid)) << portName << '\n';
    }
    bool hasEntry(pid_t pid) { return fs::exists(runtime.entry(pid)); }
    fs::path registry() const { return runtime.path() / "zelvo-sim"; }

    ScratchRuntimeDirectory runtime;
};

// Returns the pid of a child that has exited and been reaped; without the waitpid it would remain
// a zombie, whose pid still exists.
pid_t deadPid()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(SimulatorPorts, DirectoryIsPrivateUnderTheRuntimeDirectory)
{
    EXPECT_EQ(registryDirectory(), registry().string());
    struct stat status {};
    ASSERT_EQ(stat(registry().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(registryDirectory(), "/tmp/zelvo-sim-" + std::to_string(geteuid()));
}

TEST_F(SimulatorPorts, DirectoryThatIsNotOursIsRefused)
{
    fs::create_directory(runtime.path() / "elsewhere");
    fs::create_directory_symlink(runtime.path() / "elsewhere", registry());
    EXPECT_EQ(registryDirectory(), "");
    EXPECT_FALSE(registerPort("pts/0"));
    EXPECT_TRUE(registeredPorts().empty());

    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a directory to another user";
    // Removes the link itself, not the directory it points to, so that a real directory can take
    // its place.
    fs::remove(registry());
    fs::create_directory(registry());
    ASSERT_EQ(chown(registry().c_str(), 65534, 65534), 0);
    EXPECT_EQ(registryDirectory(), "");
}

TEST_F(SimulatorPorts, RegisteredPortIsListedUntilWithdrawn)
{
    const sim::PseudoTerminal terminal;
    ASSERT_TRUE(registerPort(terminal.portName()));
    EXPECT_EQ(registeredPorts(), std::vector<std::string>{terminal.portName()});

    unregisterPort();
    EXPECT_TRUE(registeredPorts().empty());
    unregisterPort();
    EXPECT_FALSE(hasEntry(getpid()));
}

TEST_F(SimulatorPorts, StaleEntriesAreSkippedAndDeleted)
{
    // Also creates the directory, without which the ofstream in plant would fail silently and
    // leave no entry.
    ASSERT_FALSE(registryDirectory().empty());
    const sim::PseudoTerminal first;
    const sim::PseudoTerminal second;
    const pid_t dead = deadPid();
    plant(getpid(), "pts/left-by-a-crash"); // a crashed process that had our pid
    ASSERT_TRUE(registerPort(second.portName()));
    // Pid 1 exists as long as the system runs, so this entry must survive.
    plant(1, first.portName());
    plant(dead, first.portName());
    plant(getppid(), "pts/999999"); // alive, but its line is gone

    EXPECT_EQ(registeredPorts(), (std::vector{first.portName(), second.portName()}))
        << "by pid: init's entry first";
    EXPECT_FALSE(hasEntry(dead));
    EXPECT_FALSE(hasEntry(getppid()));
    EXPECT_TRUE(hasEntry(1));
}

} // namespace
