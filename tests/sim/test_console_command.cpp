/*
 * Checks the parser of console lines against a table of accepted and refused texts, then checks
 * that describe and the parser agree. Both tests compare whole ConsoleCommand values, so a field
 * that should have stayed at its default is checked too. A refused line is expected as an empty
 * optional.
 */
#include "ConsoleCommand.h"

#include <gtest/gtest.h>

namespace sim {
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConsoleCommand. The int casts make the version parts print as numbers even if their type is a
// character type.
void PrintTo(const ConsoleCommand& command, std::ostream* out)
{
    *out << "action " << int(command.action) << ", fault '" << describe(command.fault)
         << "', version " << int(command.version.major) << '.' << int(command.version.minor);
}
} // namespace sim

namespace {

using namespace std::chrono_literals;
using sim::ConsoleCommand;
using sim::Fault;
using Action = ConsoleCommand::Action;
using Kind = Fault::Kind;

struct Line {
    const char* text;
    std::optional<ConsoleCommand> command;
};

TEST(ConsoleCommand, ParsesEachCommand)
{
    // Without a number, slow means 250 ms and split 40 ms. Blanks around a command, a tab as
    // separator and a trailing carriage return are accepted, while capitals, units, signs and
    // surplus words are refused. Two rows sit just past a limit: 60001 for a duration and 256 for
    // a version part.
    const std::vector<Line> lines = {
        {"ok", ConsoleCommand{Action::SetFault, {}, {}}},
        {"silent", ConsoleCommand{Action::SetFault, {Kind::Silent}, {}}},
        {"  badcrc\r", ConsoleCommand{Action::SetFault, {Kind::BadCrc}, {}}},
        {"slow", ConsoleCommand{Action::SetFault, {Kind::Slow, 250ms}, {}}},
        {"slow 400", ConsoleCommand{Action::SetFault, {Kind::Slow, 400ms}, {}}},
        {"split", ConsoleCommand{Action::SetFault, {Kind::Split, 40ms}, {}}},
        {"split\t25", ConsoleCommand{Action::SetFault, {Kind::Split, 25ms}, {}}},
        {"partial", ConsoleCommand{Action::SetFault, {Kind::Partial}, {}}},
        {"garbage", ConsoleCommand{Action::SetFault, {Kind::Garbage}, {}}},
        {"zeros", ConsoleCommand{Action::SetFault, {Kind::Zeros}, {}}},
        {"once silent", ConsoleCommand{Action::SetFaultOnce, {Kind::Silent}, {}}},
        {"once slow 100", ConsoleCommand{Action::SetFaultOnce, {Kind::Slow, 100ms}, {}}},
        {"once zeros", ConsoleCommand{Action::SetFaultOnce, {Kind::Zeros}, {}}},
        {"othercar", ConsoleCommand{Action::ChangeModule, {}, {}}},
        {"hangup", ConsoleCommand{Action::HangUp, {}, {}}},
        {"back", ConsoleCommand{Action::ComeBack, {}, {}}},
        {"version 3.12", ConsoleCommand{Action::SetVersion, {}, {3, 12}}},
        {"help", ConsoleCommand{Action::Help, {}, {}}},
        {"quit", ConsoleCommand{Action::Quit, {}, {}}},
        // Not commands:
        {"", std::nullopt},
        {"loud", std::nullopt},
        {"Silent", std::nullopt},
        {"silent 5", std::nullopt},
        {"slow -5", std::nullopt},
        {"slow 5ms", std::nullopt},
        {"slow 60001", std::nullopt},
        {"slow 1 2", std::nullopt},
        {"once", std::nullopt},
        {"once hangup", std::nullopt},
        {"zeros 5", std::nullopt},
        {"othercar 2", std::nullopt},
        {"once othercar", std::nullopt},
        {"quit now", std::nullopt},
        {"version", std::nullopt},
        {"version 3", std::nullopt},
        {"version 3.256", std::nullopt},
        {"version 3.1.2", std::nullopt},
        {"version .7", std::nullopt},
    };
    for (const Line& line : lines)
        EXPECT_EQ(sim::parseConsoleCommand(line.text), line.command) << '"' << line.text << '"';
}

TEST(ConsoleCommand, DescriptionOfAFaultParsesBackToIt)
{
    // The durations 320 ms and 0 ms differ from the parser's defaults of 250 and 40, so a
    // description that left the number out would parse back to a different fault and fail.
    for (const Fault& fault : {Fault{}, Fault{Kind::Silent}, Fault{Kind::BadCrc},
                               Fault{Kind::Slow, 320ms}, Fault{Kind::Split, 0ms},
                               Fault{Kind::Partial}, Fault{Kind::Garbage}, Fault{Kind::Zeros}}) {
        const std::string text = sim::describe(fault);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(sim::parseConsoleCommand(text), (ConsoleCommand{Action::SetFault, fault, {}}))
            << text;
    }
}

} // namespace
