/*
 * Draws a list of reply faults from the caller's generator, so the generator's state decides the
 * whole plan, and names the fault kinds for the report.
 */
#include "FaultPlan.h"

#include <array>

namespace {

using Kind = sim::Fault::Kind;
using std::chrono::milliseconds;

// Kind::None is absent, since clean replies come from the entries randomFaultPlan() skips.
constexpr std::array Spoilt = {Kind::Silent,  Kind::BadCrc,  Kind::Slow, Kind::Split,
                               Kind::Partial, Kind::Garbage, Kind::Zeros};

milliseconds between(std::mt19937& random, int lowMs, int highMs)
{
    return milliseconds(std::uniform_int_distribution(lowMs, highMs)(random));
}

} // namespace

std::vector<sim::Fault> randomFaultPlan(std::mt19937& random)
{
    std::vector<sim::Fault> plan(std::uniform_int_distribution(1, 12)(random));
    for (sim::Fault& fault : plan) {
        // About four entries in ten stay as constructed; a plan of 10 has about 6 spoilt replies.
        if (std::bernoulli_distribution(0.4)(random))
            continue;
        fault.kind =
            Spoilt[std::uniform_int_distribution<std::size_t>(0, Spoilt.size() - 1)(random)];
        // Only these two kinds take a delay, and both ranges straddle the limit given beside them,
        // so that either side of it is tried.
        if (fault.kind == Kind::Slow) // the link's read gives up after 350 ms
            fault.delay = between(random, 20, 800);
        else if (fault.kind == Kind::Split) // a pause over 20 ms ends the link's read
            fault.delay = between(random, 5, 300);
    }
    return plan;
}

const char* faultName(Kind kind)
{
    switch (kind) {
    case Kind::None:
        return "none";
    case Kind::Silent:
        return "silent";
    case Kind::BadCrc:
        return "bad_crc";
    case Kind::Slow:
        return "slow";
    case Kind::Split:
        return "split";
    case Kind::Partial:
        return "partial";
    case Kind::Garbage:
        return "garbage";
    case Kind::Zeros:
        return "zeros";
    }
    return "unknown";
}
