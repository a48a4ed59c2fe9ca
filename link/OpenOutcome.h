#pragma once

#include <string>

// How opening a serial port went and, when it failed, why: each cause has its own remedy.
struct OpenOutcome {
    enum class Cause {
        Opened,
        NoSuchPort,    // nothing by that name: a cable unplugged, a name mistyped
        NotSerial,     // something else than a serial port, never opened
        SystemConsole, // the kernel's console (console= on its command line), never opened
        NoPermission,  // the user may not open it: not in the device's group
        Busy,          // another program holds it; found before opening, or refused by the system
        Refused        // the system refused for another reason
    };

    Cause cause = Cause::Opened;
    std::string holder;  // Busy: the program holding the port, empty when the system does not say
    std::string group;   // NoPermission: the group that may open the port ("dialout")
    int systemError = 0; // Refused: the errno

    static OpenOutcome failed(Cause cause)
    {
        OpenOutcome outcome;
        outcome.cause = cause;
        return outcome;
    }

    bool opened() const { return cause == Cause::Opened; }
    explicit operator bool() const { return opened(); }
};
