#pragma once

#include <functional>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs check in a child process as a user without privileges, as the tool runs on an
// installer's machine: as "nobody" when the tests run as root (as in CI), where root would open
// any device; as ourselves otherwise. Returns check's result, or nullopt when the child could
// not drop root or did not end normally.
inline std::optional<int> runUnprivileged(const std::function<int()>& check)
{
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0) {
            const passwd* nobody = getpwnam("nobody");
            if (nobody == nullptr || setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                setuid(nobody->pw_uid) != 0 || geteuid() == 0)
                _exit(255);
        }
        _exit(check());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 255)
        return std::nullopt;
    return WEXITSTATUS(status);
}
