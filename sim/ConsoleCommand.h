#pragma once

#include "DeviceModel.h"
#include "Fault.h"

#include <optional>
#include <string>
#include <string_view>

namespace sim {

// One line typed to the simulator program.
struct ConsoleCommand {
    enum class Action {
        SetFault,
        SetFaultOnce,
        ChangeModule,
        HangUp,
        ComeBack,
        SetVersion,
        Help,
        Quit
    };
    Action action = Action::Help;
    Fault fault;             // SetFault, SetFaultOnce
    FirmwareVersion version; // SetVersion

    friend bool operator==(const ConsoleCommand&, const ConsoleCommand&) = default;
};

inline constexpr std::string_view ConsoleHelp =
    "commands: ok | silent | badcrc | slow [ms] | split [ms] | partial | garbage | zeros | "
    "once <fault> | othercar | hangup | back | version X.Y | help | quit";

// Nothing for a line that is not a command.
std::optional<ConsoleCommand> parseConsoleCommand(std::string_view line);

// "X.Y", each a number from 0 to 255.
std::optional<FirmwareVersion> parseVersion(std::string_view text);

// The words that select fault, as parseConsoleCommand takes them: "slow 250", "ok".
std::string describe(const Fault& fault);

} // namespace sim
