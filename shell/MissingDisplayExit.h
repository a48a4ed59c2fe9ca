#pragma once

namespace shell {

// Wraps the construction of the application object. While it lives, Qt failing to start its
// window system (no DISPLAY, a display that does not answer, no platform plugin) ends the program
// with one line on stderr that says so and how to run under a virtual screen, and exit code 1,
// where Qt would abort with its own lines and code 134. Qt's window-system messages of the
// attempt are held back and passed on only when the attempt succeeds.
class MissingDisplayExit {
public:
    MissingDisplayExit();
    ~MissingDisplayExit();
    MissingDisplayExit(const MissingDisplayExit&) = delete;
    MissingDisplayExit& operator=(const MissingDisplayExit&) = delete;
};

} // namespace shell
