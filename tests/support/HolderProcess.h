#pragma once

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A program of its own, "sleep", running while this lives; with port as its standard input when
// given, flocked or made exclusive (TIOCEXCL) when asked.
class HolderProcess {
public:
    enum class Lock { None, Flock, Exclusive };

    explicit HolderProcess(const std::string& port = {}, Lock lock = Lock::None)
    {
        pid_ = fork();
        if (pid_ == 0) {
            if (!port.empty()) {
                const int fd = ::open(port.c_str(), O_RDWR | O_NOCTTY);
                if (fd < 0 || (lock == Lock::Flock && ::flock(fd, LOCK_EX) != 0) ||
                    (lock == Lock::Exclusive && ::ioctl(fd, TIOCEXCL) != 0) || dup2(fd, 0) < 0)
                    _exit(1);
            }
            execlp("sleep", "sleep", "60", nullptr);
            _exit(1);
        }
        waitUntilSleeping();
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
    // Until the child has become sleep, with the port open and locked, or has failed.
    void waitUntilSleeping()
    {
        const std::string comm = "/proc/" + std::to_string(pid_) + "/comm";
        for (;;) {
            std::string name;
            std::getline(std::ifstream(comm), name);
            if (name == "sleep")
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
