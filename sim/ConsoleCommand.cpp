/*
 * Translates a typed line into a command, or nothing when any part of it is wrong, and turns a
 * fault back into the words that would select it. A line is split into words, and the first word
 * decides: "once" and "version" parse what follows, then the fault table is tried, then the
 * commands without arguments. The fault table serves both directions, so a new row is at once
 * understood and described.
 */
#include "ConsoleCommand.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <utility>
#include <vector>

namespace sim {
namespace {

using namespace std::chrono_literals;

struct FaultName {
    std::string_view word;
    Fault::Kind kind;
    std::chrono::milliseconds defaultDelay; // non-zero for the faults that take one
};

// The delay column does two jobs: it is the value used when none is typed, and being non-zero it
// permits one. "slow" gives 250 ms, "slow 400" gives 400 ms, and "ok 5" is refused.
constexpr std::array<FaultName, 8> FaultNames{{
    {"ok", Fault::Kind::None, 0ms},
    {"silent", Fault::Kind::Silent, 0ms},
    {"badcrc", Fault::Kind::BadCrc, 0ms},
    {"slow", Fault::Kind::Slow, 250ms},
    {"split", Fault::Kind::Split, 40ms},
    {"partial", Fault::Kind::Partial, 0ms},
    {"garbage", Fault::Kind::Garbage, 0ms},
    {"zeros", Fault::Kind::Zeros, 0ms},
}};

constexpr unsigned MaxDelayMs = 60'000;

template <typename Number> std::optional<Number> parseNumber(std::string_view text, Number max)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12x" stops early at x, and "-5" fails because the types
    // used here are unsigned. The maximum itself is accepted, so a delay of 60000 passes and 60001
    // does not.
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

// The words are views into line, so they are valid only while its characters are. " slow  400\r"
// yields "slow" and "400".
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> found;
    constexpr std::string_view Blanks = " \t\r\n";
    for (std::size_t begin = line.find_first_not_of(Blanks); begin != std::string_view::npos;) {
        // After the last word find_first_of returns npos; clamping it to the size keeps the length
        // right and lets the next search end the loop.
        const std::size_t end = std::min(line.find_first_of(Blanks, begin), line.size());
        found.push_back(line.substr(begin, end - begin));
        begin = line.find_first_not_of(Blanks, end);
    }
    return found;
}

std::optional<Fault> parseFault(std::span<const std::string_view> words)
{
    if (words.empty())
        return std::nullopt;
    for (const FaultName& name : FaultNames) {
        if (words[0] != name.word)
            continue;
        if (words.size() == 1)
            return Fault{name.kind, name.defaultDelay};
        if (words.size() > 2 || name.defaultDelay == 0ms)
            return std::nullopt;
        const std::optional<unsigned> delay = parseNumber(words[1], MaxDelayMs);
        if (!delay)
            return std::nullopt;
        return Fault{name.kind, std::chrono::milliseconds(*delay)};
    }
    return std::nullopt;
}

} // namespace

std::optional<ConsoleCommand> parseConsoleCommand(std::string_view line)
{
    using Action = ConsoleCommand::Action;
    const std::vector<std::string_view> said = words(line);
    if (said.empty())
        return std::nullopt;
    if (said[0] == "once") {
        // For "once" alone the rest is an empty span, which parseFault refuses.
        const std::optional<Fault> fault = parseFault(std::span(said).subspan(1));
        if (!fault)
            return std::nullopt;
        return ConsoleCommand{Action::SetFaultOnce, *fault, {}};
    }
    if (said[0] == "version") {
        const std::optional<FirmwareVersion> version =
            said.size() == 2 ? parseVersion(said[1]) : std::nullopt;
        if (!version)
            return std::nullopt;
        return ConsoleCommand{Action::SetVersion, {}, *version};
    }
    if (const std::optional<Fault> fault = parseFault(said))
        return ConsoleCommand{Action::SetFault, *fault, {}};

    constexpr std::array<std::pair<std::string_view, Action>, 5> Plain{{
        {"othercar", Action::ChangeModule},
        {"hangup", Action::HangUp},
        {"back", Action::ComeBack},
        {"help", Action::Help},
        {"quit", Action::Quit},
    }};
    // The size check refuses trailing words, so "quit now" does not quit.
    for (const auto& [word, action] : Plain)
        if (said.size() == 1 && said[0] == word)
            return ConsoleCommand{action, {}, {}};
    return std::nullopt;
}

std::optional<FirmwareVersion> parseVersion(std::string_view text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string_view::npos)
        return std::nullopt;
    const auto major = parseNumber<unsigned>(text.substr(0, dot), 255);
    // Splitting at the first dot leaves "2.3" as the minor part of "1.2.3", which parseNumber
    // refuses. The limit of 255 makes the narrowing below lossless.
    const auto minor = parseNumber<unsigned>(text.substr(dot + 1), 255);
    if (!major || !minor)
        return std::nullopt;
    return FirmwareVersion{std::uint8_t(*major), std::uint8_t(*minor)};
}

std::string describe(const Fault& fault)
{
    for (const FaultName& name : FaultNames) {
        if (name.kind != fault.kind)
            continue;
        if (name.defaultDelay == std::chrono::milliseconds::zero())
            return std::string(name.word);
        // Prints the fault's own delay and not the table's default, so "slow 400" reads back as
        // typed.
        return std::string(name.word) + ' ' + std::to_string(fault.delay.count());
    }
    return {};
}

} // namespace sim
