// Who holds a port, seen without opening it: a program with the port open, a flock on it, a UUCP
// lock file of a running process; not a stale lock, not the processes we were told to ignore.

#include "HolderProcess.h"
#include "PausedCopy.h"
#include "PortHolders.h"
#include "PtyPair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The pid of a process that has ended.
pid_t endedProcess()
{
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    waitpid(child, nullptr, 0);
    return child;
}

class PortHolders : public testing::Test {
protected:
    std::optional<PortHolder> holderOf(std::span<const pid_t> ignored)
    {
        const char* directories[] = {lockDirectory.c_str()};
        return findPortHolder(pty.slavePath(), ignored, directories);
    }
    std::optional<PortHolder> holderOf() { return holderOf(us); }

    PtyPair pty; // its keeper holds the port too, in our process
    const pid_t us[1] = {getpid()};
    std::string lockDirectory = makeLockDirectory();

private:
    static std::string makeLockDirectory()
    {
        std::string pattern = (fs::temp_directory_path() / "zelvo-locks-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp");
        return pattern;
    }

public:
    ~PortHolders() override { fs::remove_all(lockDirectory); }
};

TEST_F(PortHolders, FreePortHasNone)
{
    EXPECT_FALSE(holderOf());
}

TEST_F(PortHolders, ProgramWithThePortOpen)
{
    const HolderProcess sleeper(pty.slavePath());
    const std::optional<PortHolder> found = holderOf();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pid, sleeper.pid());
    EXPECT_EQ(found->program, "sleep");
}

TEST_F(PortHolders, ProgramWithThePortLocked)
{
    const HolderProcess sleeper(pty.slavePath(), HolderProcess::Lock::Flock);
    const std::optional<PortHolder> found = holderOf();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->pid, sleeper.pid());
    EXPECT_EQ(found->program, "sleep");
}

TEST_F(PortHolders, IgnoredProcessesDoNotCount)
{
    const HolderProcess simulator(pty.slavePath());
    const pid_t ignored[] = {getpid(), simulator.pid()};
    EXPECT_FALSE(holderOf(ignored));
}

// A process with both ends of a pseudo-terminal, as a simulator or socat has, is the line's other
// end; the same process without the master side is a program holding the port.
TEST_F(PortHolders, OtherEndOfTheLineIsNoHolder)
{
    for (const bool keepsMaster : {true, false}) {
        const PausedCopy copy([&] {
            if (!keepsMaster)
                pty.closeMaster();
        });
        const std::optional<PortHolder> found = holderOf();
        EXPECT_EQ(found ? found->pid : 0, keepsMaster ? 0 : copy.pid());
    }
}

// Lock files name the port in several ways; binary and ASCII pids; a dead owner's file is stale.
TEST_F(PortHolders, LockFiles)
{
    const HolderProcess owner;                        // not holding the port itself
    const std::string pts = pty.portName().substr(4); // "N" of "pts/N"
    struct Case {
        std::string name;
        bool binary;
        pid_t pid;
        bool held;
    };
    for (const Case& c :
         {Case{"pts_" + pts, false, owner.pid(), true}, Case{pts, true, owner.pid(), true},
          Case{"pts_" + pts, false, endedProcess(), false}}) {
        const fs::path file = fs::path(lockDirectory) / ("LCK.." + c.name);
        {
            std::ofstream lock(file, std::ios::binary);
            if (c.binary)
                lock.write(reinterpret_cast<const char*>(&c.pid), sizeof c.pid);
            else
                lock << "      " << c.pid << '\n';
        }
        const std::optional<PortHolder> found = holderOf();
        EXPECT_EQ(found ? found->program : "(none)", c.held ? "sleep" : "(none)") << c.name;
        fs::remove(file);
    }
}

} // namespace
