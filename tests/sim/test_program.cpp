/*
 * Starts the real simulator program as a child process and drives it through pipes, signals and
 * its serial port. The helper class owns the child and both pipe ends, buffers the output into
 * lines, and puts a deadline on each read. The tests take the port name from the first line of
 * output, talk to that port, and check the exit status and that the port registration has gone.
 * The child must be started after the scratch runtime directory exists, since it is given the
 * environment of that moment.
 */
#include "OtherModule.h"
#include "SimTestSupport.h"
#include "SimulatorRegistry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// zelvo-sim run as a script runs it: commands through a pipe, output read line by line.
class SimulatorProgram {
public:
    explicit SimulatorProgram(std::vector<std::string> arguments)
    {
        int input[2];
        int output[2];
        // Close-on-exec keeps the original descriptors out of the child; the copies made by dup2
        // below stay open there. If the child inherited the write end of its own input, closing
        // ours would never give it an end of file.
        if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0)
            throw std::runtime_error("pipe2");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        arguments.insert(arguments.begin(), ZELVO_SIM_PROGRAM);
        // argv points into the strings of arguments, so that vector must not change from here
        // until the spawn.
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        // The child's ends are closed in the parent by now. An output write end left open here
        // would keep readMore from seeing the end of the output.
        input_ = input[1];
        output_ = output[0];
        // posix_spawn returns the error number itself, so errno is not consulted.
        if (failed != 0)
            throw std::runtime_error("cannot start " ZELVO_SIM_PROGRAM);
    }
    ~SimulatorProgram()
    {
        // Once exitStatus has reaped the child, its pid may belong to another process and must not
        // be signalled. Otherwise the child is killed and waited for, so that no zombie remains.
        if (running_) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        closeInput();
        ::close(output_);
    }
    SimulatorProgram(const SimulatorProgram&) = delete;
    SimulatorProgram& operator=(const SimulatorProgram&) = delete;

    pid_t pid() const { return pid_; }
    void type(const std::string& line)
    {
        const std::string text = line + '\n';
        ASSERT_EQ(::write(input_, text.data(), text.size()), ssize_t(text.size()));
    }
    void closeInput()
    {
        if (input_ >= 0)
            ::close(input_);
        // Marks the descriptor as closed, so that the destructor's second call does nothing.
        input_ = -1;
    }
    void signal(int number) { ::kill(pid_, number); }

    // The next line of output, or "<none>" when none comes within the time.
    std::string nextLine(std::chrono::milliseconds within = 5s)
    {
        // One deadline covers all the reads, so output that trickles in cannot extend the wait.
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (pending_.find('\n') == std::string::npos)
            if (!readMore(deadline))
                return "<none>";
        const std::size_t end = pending_.find('\n');
        std::string line = pending_.substr(0, end);
        // Text after the newline stays for the next call: from "a\nb\n" this returns "a" and keeps
        // "b\n".
        pending_.erase(0, end + 1);
        return line;
    }

    // The exit status once the program has ended (its output closes then), or -1.
    int exitStatus(std::chrono::milliseconds within = 5s)
    {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (readMore(deadline)) {
        }
        // readMore returns false both at the end of the output and at the deadline; the clock
        // tells them apart. On -1 the child still counts as running and is left to the destructor.
        if (std::chrono::steady_clock::now() >= deadline)
            return -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        running_ = false;
        // A death by signal is reported as a shell does: SIGKILL, number 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

private:
    // False at the end of the output or at the deadline.
    bool readMore(std::chrono::steady_clock::time_point deadline)
    {
        // Rounded up on purpose. With 0.4 ms left, rounding down would give 0 and return false
        // early; exitStatus would take that for the end of the output and block in waitpid.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd watch{output_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&watch, 1, int(left.count())) <= 0)
            return false;
        char chunk[256];
        const ssize_t got = ::read(output_, chunk, sizeof chunk);
        if (got <= 0)
            return false;
        pending_.append(chunk, std::size_t(got));
        return true;
    }

    pid_t pid_ = -1;
    bool running_ = true;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

const Bytes VersionRequest = requestFrame(0x03, 1, {0});

// The program registers its port in the test's own runtime directory.
class Program : public ::testing::Test {
protected:
    bool registered(pid_t pid) { return std::filesystem::exists(runtime.entry(pid)); }

    ScratchRuntimeDirectory runtime;
};

class ProgramSignal : public Program, public ::testing::WithParamInterface<int> {};

TEST_P(ProgramSignal, ServesPastTheEndOfItsInputUntilSignalledThenWithdrawsItsPort)
{
    SimulatorProgram program({"--no-pacing", "--version", "3.1"});
    const std::string portName = program.nextLine();
    ASSERT_TRUE(portName.starts_with("pts/")) << portName;
    EXPECT_TRUE(program.nextLine().starts_with("commands:"));
    EXPECT_EQ(simulator_ports::registeredPorts(), std::vector{portName});

    TestPort port(portName);
    EXPECT_EQ(port.exchange(VersionRequest), replyFrame(0x03, {3, 1}));
    program.closeInput();
    EXPECT_EQ(program.nextLine(300ms), "<none>");
    EXPECT_EQ(port.exchange(VersionRequest), replyFrame(0x03, {3, 1})) << "still serving";

    program.signal(GetParam());
    // Zero means the program handled the signal and left normally; dying from SIGTERM would give
    // 143.
    EXPECT_EQ(program.exitStatus(), 0);
    EXPECT_FALSE(registered(program.pid()));
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramSignal, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "Term" : "Int"; });

TEST_F(Program, CarriesOutCommandsFromItsInput)
{
    SimulatorProgram program({"--no-pacing"});
    const std::string first = program.nextLine();
    // Skips the line that lists the commands.
    program.nextLine();
    std::optional<TestPort> port(first);

    program.type("silent");
    EXPECT_EQ(program.nextLine(), "fault: silent");
    EXPECT_TRUE(port->exchange(VersionRequest).empty());
    // Given while "silent" still stands, so the reply of five zeros shows that the one-shot fault
    // comes first.
    program.type("once zeros");
    EXPECT_EQ(program.nextLine(), "next reply: zeros");
    EXPECT_EQ(port->exchange(VersionRequest), Bytes(5, 0x00));
    program.type("ok");
    EXPECT_EQ(program.nextLine(), "fault: ok");
    EXPECT_EQ(port->exchange(VersionRequest), replyFrame(0x03, {2, 7}));

    program.type("othercar");
    EXPECT_EQ(program.nextLine(), "another module on the port: every setting changed");
    EXPECT_EQ(port->exchange(requestFrame(0x01, 1, Bytes(25, 0))),
              replyFrame(0x01, Bytes(sim::OtherCarSettings.begin(), sim::OtherCarSettings.end())));

    program.type("hangup");
    EXPECT_EQ(program.nextLine(), "hung up");
    // The line must already be closed when the message appears, so no wait is needed here.
    EXPECT_TRUE(port->hungUp()) << "before it said so";
    EXPECT_FALSE(registered(program.pid()));

    program.type("back");
    const std::string second = program.nextLine();
    // The test still holds the old port open, which keeps its name from being reused.
    EXPECT_NE(second, first);
    EXPECT_EQ(simulator_ports::registeredPorts(), std::vector{second});
    port.emplace(second);
    EXPECT_EQ(port->exchange(VersionRequest), replyFrame(0x03, {2, 7}));

    program.type("quit");
    EXPECT_EQ(program.exitStatus(), 0);
    EXPECT_FALSE(registered(program.pid()));
}

} // namespace
