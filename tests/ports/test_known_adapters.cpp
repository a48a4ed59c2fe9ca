// The adapters that automatic connection may try: those of the udev rule the package installs,
// and the simulators; no other serial device.

#include "KnownAdapters.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <utility>

namespace {

using Ids = std::set<std::pair<std::uint16_t, std::uint16_t>>;

// Compares knownAdapters() with the vendor and product pairs read out of the udev rule file, so
// that an adapter added to one but not the other fails the test. A second test passes a mixed list
// through autoConnectCandidates and checks which ports are left and in what order.
TEST(KnownAdapters, AreTheOnesTheUdevRuleNames)
{
    std::ifstream rule(ZELVO_UDEV_RULE);
    ASSERT_TRUE(rule) << ZELVO_UDEV_RULE;
    // Matches only if both attributes stand on one line, vendor first, in four lower-case hex
    // digits. A rule written in another way is skipped and then missing from the set.
    const std::regex line(
        R"re(ATTRS\{idVendor\}=="([0-9a-f]{4})", ATTRS\{idProduct\}=="([0-9a-f]{4})")re");
    Ids named;
    for (std::string text; std::getline(rule, text);) {
        std::smatch ids;
        if (std::regex_search(text, ids, line))
            named.emplace(std::stoi(ids[1], nullptr, 16), std::stoi(ids[2], nullptr, 16));
    }
    Ids known;
    for (const UsbId& id : knownAdapters())
        known.emplace(id.vendor, id.product);
    // Without this, a file with no matching line and an empty adapter list would compare as equal.
    EXPECT_FALSE(named.empty());
    EXPECT_EQ(known, named);
}

PortEntry port(const char* name, PortEntry::Kind kind, std::uint16_t vendor = 0,
               std::uint16_t product = 0)
{
    PortEntry entry;
    entry.name = name;
    entry.kind = kind;
    entry.vendorId = vendor;
    entry.productId = product;
    return entry;
}

TEST(KnownAdapters, CandidatesAreKnownAdaptersAndSimulatorsInListOrder)
{
    using Kind = PortEntry::Kind;
    // ttyUSB1 shares its vendor id with ttyUSB2, so this list tells a match on the pair from a
    // match on the vendor alone.
    const QList<PortEntry> ports = {
        port("ttyS0", Kind::BuiltIn),
        port("ttyACM0", Kind::UsbAdapter, 0x2341, 0x0043), // a board of another maker
        port("ttyUSB0", Kind::UsbAdapter, 0x1a86, 0x7523),
        port("ttyUSB1", Kind::UsbAdapter, 0x0403, 0x6010), // FTDI, but a product the rule omits
        port("ttyUSB2", Kind::UsbAdapter, 0x0403, 0x6001),
        port("pts/3", Kind::Simulator),
    };
    QStringList names;
    for (const PortEntry& candidate : autoConnectCandidates(ports))
        names << candidate.name;
    EXPECT_EQ(names, (QStringList{"ttyUSB0", "ttyUSB2", "pts/3"}));
}

} // namespace
