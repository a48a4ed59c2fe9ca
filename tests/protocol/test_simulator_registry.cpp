// The registry in which simulators announce their ports: a directory private to the user, an
// entry per process, and every entry read as the untrusted input it is. A process counts as a
// simulator only while it runs zelvo-sim (or is the reading process) and holds the master side
// of the very pseudo-terminal it announces; nothing else is listed, and nothing found there is
// followed or waited for.

#include "HolderProcess.h"
#include "PausedCopy.h"
#include "PtyPair.h"
#include "ScratchRuntimeDirectory.h"
#include "SimulatorRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace simulator_ports;

class SimulatorRegistry : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(registryDirectory(), registry().string()); }

    fs::path registry() const { return runtime.path() / "zelvo-sim"; }
    void plant(pid_t pid, const std::string& text)
    {
        std::ofstream(runtime.entry(pid), std::ios::binary) << text;
    }
    bool hasEntry(pid_t pid) const { return fs::exists(fs::symlink_status(runtime.entry(pid))); }
    std::string contentOf(const fs::path& file) const
    {
        std::string text;
        std::getline(std::ifstream(file), text);
        return text;
    }
    // A program that runs as zelvo-sim does, by its name: a copy of sleep.
    fs::path simulatorProgram() const
    {
        const fs::path program = runtime.path() / "bin" / "zelvo-sim";
        if (fs::create_directory(program.parent_path()))
            fs::copy_file("/bin/sleep", program);
        return program;
    }

    ScratchRuntimeDirectory runtime;
};

pid_t deadPid()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

TEST_F(SimulatorRegistry, DirectoryIsPrivateUnderTheRuntimeDirectory)
{
    struct stat status {};
    ASSERT_EQ(stat(registry().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(registryDirectory(), "/tmp/zelvo-sim-" + std::to_string(geteuid()));
}

TEST_F(SimulatorRegistry, DirectoryThatIsNotOursIsRefused)
{
    fs::remove(registry());
    fs::create_directory(runtime.path() / "elsewhere");
    fs::create_directory_symlink(runtime.path() / "elsewhere", registry());
    EXPECT_EQ(registryDirectory(), "");
    EXPECT_FALSE(registerPort("pts/0"));
    EXPECT_TRUE(registeredPorts().empty());

    if (geteuid() != 0)
        GTEST_SKIP() << "only root can give a directory to another user";
    fs::remove(registry());
    fs::create_directory(registry());
    ASSERT_EQ(chown(registry().c_str(), 65534, 65534), 0);
    EXPECT_EQ(registryDirectory(), "");
}

TEST_F(SimulatorRegistry, RegisteredPortIsListedUntilWithdrawn)
{
    const PtyPair pty;
    ASSERT_TRUE(registerPort(pty.portName()));
    EXPECT_EQ(registeredPorts(), std::vector<std::string>{pty.portName()});

    unregisterPort();
    EXPECT_TRUE(registeredPorts().empty());
    unregisterPort();
    EXPECT_FALSE(hasEntry(getpid()));

    for (const char* name : {"", "tty", "ttyS0", "pts/", "pts/3\npts/4", "pts/../pts/3"})
        EXPECT_FALSE(registerPort(name)) << "no pseudo-terminal: " << name;
    EXPECT_FALSE(hasEntry(getpid()));
}

// The entry is written anew and renamed into place: a link or a FIFO that an earlier run left
// under the name it is written as is neither written through nor waited for.
TEST_F(SimulatorRegistry, RegisteringWritesNoLinkNorFifoLeftBehind)
{
    const PtyPair pty;
    const fs::path temporary = registry() / ("." + std::to_string(getpid()));
    const fs::path elsewhere = runtime.path() / "elsewhere";
    std::ofstream(elsewhere) << "kept\n";
    const std::function<void()> leftBehind[] = {
        [&] { fs::create_symlink(elsewhere, temporary); },
        [&] { ASSERT_EQ(mkfifo(temporary.c_str(), 0600), 0); },
    };
    for (const auto& leave : leftBehind) {
        leave();
        EXPECT_TRUE(registerPort(pty.portName()));
        EXPECT_EQ(registeredPorts(), std::vector<std::string>{pty.portName()});
        EXPECT_FALSE(fs::exists(fs::symlink_status(temporary)));
        unregisterPort();
    }
    EXPECT_EQ(contentOf(elsewhere), "kept");
}

// Simulators are listed by pid, each with the port whose master side it holds; the entry of a
// process that has ended is deleted, and one that a crashed process with our pid left is
// replaced by ours.
TEST_F(SimulatorRegistry, ServingProcessesAreListedByPid)
{
    PtyPair ours;
    PtyPair theirs;
    const HolderProcess other(simulatorProgram(), theirs.master());
    ASSERT_GT(other.pid(), 0);
    theirs.closeMaster(); // the other simulator holds it now, we do not
    const pid_t dead = deadPid();
    plant(getpid(), "pts/left-by-a-crash\n");
    ASSERT_TRUE(registerPort(ours.portName()));
    plant(other.pid(), theirs.portName() + '\n');
    plant(dead, ours.portName() + '\n');

    std::vector<Registration> expected{{getpid(), ours.portName()},
                                       {other.pid(), theirs.portName()}};
    if (other.pid() < getpid())
        std::swap(expected[0], expected[1]);
    const std::vector<Registration> listed = registrations();
    ASSERT_EQ(listed.size(), 2u);
    for (std::size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].pid, expected[i].pid);
        EXPECT_EQ(listed[i].portName, expected[i].portName);
    }
    EXPECT_FALSE(hasEntry(dead));
}

// Whatever else an entry is, it names no simulator: it is never listed, and deleted. A FIFO
// must not block the reader (the test would end only at its time-out), nor a link to /dev/zero
// fill the memory.
TEST_F(SimulatorRegistry, EntriesThatServeNoPortAreIgnoredAndDeleted)
{
    const PtyPair pty; // we hold its master side
    const std::string port = pty.portName();
    const HolderProcess terminalOnly(simulatorProgram(), pty.keeper());
    const HolderProcess serving(simulatorProgram(), pty.master()); // and no later pty
    ASSERT_GT(terminalOnly.pid(), 0);
    ASSERT_GT(serving.pid(), 0);
    const PausedCopy otherProgram; // holds the master side of pty, and is no simulator
    const PtyPair later;
    const pid_t us = getpid();
    const fs::path trueEntry = runtime.path() / "true-entry";
    std::ofstream(trueEntry) << port << '\n';

    struct Case {
        const char* what;
        pid_t pid;
        std::function<void(const fs::path&)> plant;
    };
    const auto text = [](const std::string& content) {
        return
            [content](const fs::path& entry) { std::ofstream(entry, std::ios::binary) << content; };
    };
    const auto link = [](const fs::path& target) {
        return [target](const fs::path& entry) { fs::create_symlink(target, entry); };
    };
    const Case cases[] = {
        {"a FIFO", us, [](const fs::path& entry) { ASSERT_EQ(mkfifo(entry.c_str(), 0600), 0); }},
        {"a link to /dev/zero", us, link("/dev/zero")},
        {"a link to a true entry", us, link(trueEntry)},
        {"an entry past the size of any port name", us, text(port + '\n' + std::string(4096, ' '))},
        {"the process's terminal", us, text("tty\n")},
        {"a path through the parent", us, text("pts/../" + port + '\n')},
        {"no end of line", us, text(port)},
        {"garbage", us, text(std::string("\0\xff\x80pts/\n", 8))},
        {"a terminal its process merely has open", terminalOnly.pid(), text(port + '\n')},
        {"a port its process does not serve", serving.pid(), text(later.portName() + '\n')},
        {"a port served by a program that is no simulator", otherProgram.pid(), text(port + '\n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant(runtime.entry(c.pid));
        EXPECT_TRUE(registeredPorts().empty());
        EXPECT_FALSE(hasEntry(c.pid));
        fs::remove(runtime.entry(c.pid));
    }
    EXPECT_EQ(contentOf(trueEntry), port) << "the link's target is left alone";
}

} // namespace
