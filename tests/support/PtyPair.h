#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

// A bare pseudo-terminal: the test plays the device on the master side.
class PtyPair {
public:
    PtyPair()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0)
            std::abort();
        char name[128];
        if (ptsname_r(master_, name, sizeof name) != 0)
            std::abort();
        slavePath_ = name;
        // Keep the slave open ourselves so the master never sees a hang-up between opens.
        keeper_ = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    }
    ~PtyPair()
    {
        closeMaster();
        if (keeper_ >= 0)
            ::close(keeper_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int master() const { return master_; }
    int keeper() const { return keeper_; }
    // "pts/N", the name a user would type.
    std::string portName() const { return slavePath_.substr(5); }
    const std::string& slavePath() const { return slavePath_; }
    void closeMaster()
    {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    int keeper_ = -1;
    std::string slavePath_;
};
