// Which port the port box preselects in a fresh list.

#include "PortChoice.h"

#include <gtest/gtest.h>

namespace {

using Kind = PortEntry::Kind;

// Checks the order of preference in preselectedPort, which returns an index into the list it is
// given. The port shown before wins if it is still listed, then the last adapter found by its
// identity, then the first USB adapter, then the first port of any kind.
struct ChoiceCase {
    // Printed on failure only and not part of a test name, so it may hold spaces and commas.
    const char* what;
    QList<PortEntry> ports;
    QString shownBefore;
    // Counted from 0, with -1 for an empty list.
    qsizetype expected;
    // Has a default so that rows without a remembered adapter can leave it out.
    QString lastAdapter = {};
};

PortEntry port(const char* name, Kind kind, const char* identity = "")
{
    PortEntry entry;
    entry.name = name;
    entry.kind = kind;
    entry.identity = identity;
    return entry;
}

const PortEntry ttyS0 = port("ttyS0", Kind::BuiltIn);
const PortEntry ttyS1 = port("ttyS1", Kind::BuiltIn);
const PortEntry ttyUSB0 = port("ttyUSB0", Kind::UsbAdapter);
const PortEntry ttyACM0 = port("ttyACM0", Kind::UsbAdapter);
const PortEntry pts3 = port("pts/3", Kind::Simulator);
// The one port here with an identity, and so the only one a remembered adapter can match.
const PortEntry ttyUSB1Ftdi = port("ttyUSB1", Kind::UsbAdapter, "by-id/usb-FTDI_A50285BI");

class PreselectedPort : public testing::TestWithParam<ChoiceCase> {};

TEST_P(PreselectedPort, Is)
{
    const ChoiceCase& c = GetParam();
    EXPECT_EQ(preselectedPort(c.ports, c.shownBefore, c.lastAdapter), c.expected) << c.what;
}

// The list ttyS0, ttyUSB0, ttyUSB1 shows the ranking: the remembered identity selects index 2 over
// the first USB adapter at 1, and "ttyS0" shown before selects 0 over both.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreselectedPort,
    testing::Values(
        ChoiceCase{"nothing to choose", {}, "", -1},
        ChoiceCase{"nothing to choose, a name typed before", {}, "ttyUSB0", -1},
        ChoiceCase{"the first USB adapter ahead of built-in UARTs",
                   {ttyS0, ttyS1, ttyUSB0, ttyACM0},
                   "",
                   2},
        ChoiceCase{"the first port without an adapter", {ttyS0, ttyS1, pts3}, "", 0},
        ChoiceCase{"a simulator alone", {pts3}, "", 0},
        ChoiceCase{"the port shown before, still there", {ttyS0, ttyUSB0, pts3}, "pts/3", 2},
        ChoiceCase{"a built-in port chosen before stays chosen", {ttyS0, ttyUSB0}, "ttyS0", 0},
        ChoiceCase{"the port shown before is gone", {ttyS0, ttyUSB0}, "pts/1", 1},
        ChoiceCase{"the last adapter ahead of the first USB adapter",
                   {ttyS0, ttyUSB0, ttyUSB1Ftdi},
                   "",
                   2,
                   "by-id/usb-FTDI_A50285BI"},
        ChoiceCase{"the last adapter absent: the first USB adapter",
                   {ttyS0, ttyUSB0, ttyACM0},
                   "",
                   1,
                   "by-id/usb-FTDI_A50285BI"},
        ChoiceCase{"the port shown before ahead of the last adapter",
                   {ttyS0, ttyUSB0, ttyUSB1Ftdi},
                   "ttyS0",
                   0,
                   "by-id/usb-FTDI_A50285BI"},
        ChoiceCase{
            "no adapter remembered matches no port without identity", {ttyS0, pts3}, "", 0, ""}));

} // namespace
