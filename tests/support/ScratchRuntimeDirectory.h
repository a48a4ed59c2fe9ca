#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

// A runtime directory of the test's own, in XDG_RUNTIME_DIR while it lives, so that simulator
// port registrations stay within the test, whatever else runs on the machine; the programs it
// starts inherit it.
class ScratchRuntimeDirectory {
public:
    ScratchRuntimeDirectory();
    ~ScratchRuntimeDirectory();
    ScratchRuntimeDirectory(const ScratchRuntimeDirectory&) = delete;
    ScratchRuntimeDirectory& operator=(const ScratchRuntimeDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Where the registry keeps the entry of process pid.
    std::filesystem::path entry(pid_t pid) const
    {
        return path_ / "zelvo-sim" / std::to_string(pid);
    }

private:
    std::filesystem::path path_;
};
