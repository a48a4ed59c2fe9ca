#pragma once

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A program of its own, "sleep", running while this lives; with port as its standard input when
// given, flocked or made exclusive (TIOCEXCL) when asked. Or a copy of sleep under another name
// (a simulator's, say) with a descriptor of ours, such as a pseudo-terminal's master side, as
// its standard input; PtyPair's descriptors close on exec, so it holds no other of them.
class HolderProcess {
public:
    enum class Lock { None, Flock, Exclusive };

    explicit HolderProcess(const std::string& port = {}, Lock lock = Lock::None)
    {
        start("sleep", [&] {
            if (port.empty())
                return true;
            const int fd = ::open(port.c_str(), O_RDWR | O_NOCTTY);
            return fd >= 0 && (lock != Lock::Flock || ::flock(fd, LOCK_EX) == 0) &&
                   (lock != Lock::Exclusive || ::ioctl(fd, TIOCEXCL) == 0) && dup2(fd, 0) >= 0;
        });
    }
    HolderProcess(const std::filesystem::path& program, int descriptor)
    {
        start(program, [descriptor] { return dup2(descriptor, 0) >= 0; });
    }
    ~HolderProcess()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    HolderProcess(const HolderProcess&) = delete;
    HolderProcess& operator=(const HolderProcess&) = delete;

    pid_t pid() const { return pid_; }

private:
    void start(const std::filesystem::path& program, const std::function<bool()>& prepare)
    {
        pid_ = fork();
        if (pid_ == 0) {
            if (prepare())
                execlp(program.c_str(), program.c_str(), "60", nullptr);
            _exit(1);
        }
        waitUntilRunning(program.filename().string());
    }

    // Until the child has become program, with its standard input prepared, or has failed.
    void waitUntilRunning(const std::string& program)
    {
        const std::string comm = "/proc/" + std::to_string(pid_) + "/comm";
        for (;;) {
            std::string name;
            std::getline(std::ifstream(comm), name);
            if (name == program)
                return;
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            usleep(1000);
        }
    }

    pid_t pid_ = -1;
};
