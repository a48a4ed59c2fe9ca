// The kernel's consoles as /proc/consoles lists them: the device number at the end of each line,
// whatever the name and flags before it; lines without one are skipped.

#include "SystemConsoles.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sys/sysmacros.h>

namespace {

// One text in the form of /proc/consoles and the device numbers expected from it, in the order of
// its lines; the vectors are compared element by element.
struct ConsolesCase {
    const char* what;
    const char* text;
    std::vector<dev_t> devices;
};

// GoogleTest finds this by argument type and prints the description; without it, a failure would
// show the raw bytes of the struct.
void PrintTo(const ConsolesCase& c, std::ostream* out)
{
    *out << c.what;
}

class ConsoleDevices : public testing::TestWithParam<ConsolesCase> {};

TEST_P(ConsoleDevices, Are)
{
    EXPECT_EQ(consoleDevices(GetParam().text), GetParam().devices) << GetParam().what;
}

// No name generator is passed, so the cases are numbered: their descriptions contain blanks, which
// test names may not. Minor 364 must come through whole, not cut to 8 bits, while 99999999999 is
// too large for a device number and drops its line. A bad line costs only itself: 229:0 after
// "garbage" is still found.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConsoleDevices,
    testing::Values(
        ConsolesCase{
            "a serial console", "ttyS0                -W- (EC  p a)    4:64\n", {makedev(4, 64)}},
        ConsolesCase{"several, the last without an end of line",
                     "tty0                 -WU (E  p  )    4:1\n"
                     "ttyUSB0              -W- (E    a)  188:0\n"
                     "ttyAMA0              -W- (EC p a)  204:64",
                     {makedev(4, 1), makedev(188, 0), makedev(204, 64)}},
        ConsolesCase{"blanks at the ends", "  ttyS1 -W- (EC p a) 4:65 \t\r\n", {makedev(4, 65)}},
        ConsolesCase{"a minor past 255", "ttyS300 -W- (E p a) 4:364\n", {makedev(4, 364)}},
        ConsolesCase{"nothing", "", {}}, ConsolesCase{"blank lines", "\n  \n\t\n", {}},
        ConsolesCase{"lines that end in no device number",
                     "ttyS0 -W- (EC p a)\nttyS0 -W- (EC p a) 4:\nttyS0 -W- (EC p a) :64\n"
                     "ttyS0 -W- (EC p a) 4:64x\nttyS0 -W- (EC p a) -4:64\n"
                     "ttyS0 -W- (EC p a) 4:99999999999\nttyS0 -W- (EC p a) 4;64\n",
                     {}},
        ConsolesCase{"a bad line among good ones",
                     "ttyS0 -W- (EC p a) 4:64\ngarbage\nhvc0 -W- 229:0\n",
                     {makedev(4, 64), makedev(229, 0)}}));

} // namespace
