#pragma once

#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

// A copy of this process, forked and paused while this lives, holding the descriptors this one
// held at its making less what prepare closes in it: with a pseudo-terminal's master side, the
// other end of the line (as a simulator or socat is); without it, a program with the port open.
class PausedCopy {
public:
    explicit PausedCopy(const std::function<void()>& prepare = {})
    {
        int ready[2];
        if (pipe(ready) != 0)
            std::abort();
        pid_ = fork();
        if (pid_ < 0)
            std::abort();
        if (pid_ == 0) {
            if (prepare)
                prepare();
            (void)::write(ready[1], "x", 1);
            pause();
            _exit(0);
        }
        char byte = 0;
        (void)::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~PausedCopy()
    {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    PausedCopy(const PausedCopy&) = delete;
    PausedCopy& operator=(const PausedCopy&) = delete;

    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
};
