#pragma once

#include <sys/resource.h>

#include <csignal>

// While it lives, this process's files grow to limit bytes at most: a write past it fails with
// EFBIG, as one on a full disk fails with ENOSPC, without root or a small file system.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_IGN); // the write fails instead of the process
        const rlimit reduced{limit, saved_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &reduced);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
};
