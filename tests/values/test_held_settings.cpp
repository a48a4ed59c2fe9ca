// Which module a write may go to: the bytes the tool sets must agree with what it last read or
// wrote, the module's own bytes are taken as found.

#include "HeldSettings.h"

#include <gtest/gtest.h>

namespace {

constexpr SettingsBytes Read = {0x93, 0x5A, 16,   32,   0x56, 0xAC, 0x0C, 0x22, 0x38,
                                0x4E, 0x64, 0x7A, 0xC4, 0x04, 24,   91,   91,   131,
                                0xFA, 0x00, 0,    6,    23,   0x03, 238};

// Returns a copy of block with one byte replaced; Read itself stays as it is.
SettingsBytes with(std::size_t index, std::uint8_t value, SettingsBytes block = Read)
{
    block[index] = value;
    return block;
}

struct ByteChange {
    const char* what;
    std::size_t index;
    std::uint8_t value;
    // Whether this change must make the two blocks disagree.
    bool toolSetting;
};

// Byte 0 is shared: against Read's 0x93, the values 0x90 and 0x9F differ only in the low four
// bits, which are the module's, while 0x83 differs in bit 4, which the tool sets.
const ByteChange Changes[] = {
    {"learnt bits", 0, 0x90, false},          {"bits 2 and 3", 0, 0x9F, false},
    {"a switch bit", 0, 0x83, true},          {"module byte 1", 1, 0x00, false},
    {"module bytes 6 to 11", 9, 0x11, false}, {"module byte 23", 23, 0x55, false},
    {"the mixture correction", 2, 17, true},  {"the correction limit", 3, 33, true},
    {"the idle period", 5, 0xAD, true},       {"the start injection", 12, 0xC5, true},
    {"the adjust time", 24, 239, true},
};

TEST(HeldSettings, comparesOnlyTheBytesTheToolSets)
{
    for (const ByteChange& change : Changes) {
        SCOPED_TRACE(change.what);
        EXPECT_EQ(sameToolSettings(Read, with(change.index, change.value)), !change.toolSetting);
    }
}

TEST(HeldSettings, writesTheModulesOwnBytesAsFoundJustBefore)
{
    SettingsBytes window = with(12, 0xC8);
    window[0] = 0x53; // switches changed, stale learnt bits
    window[23] = 0x00;
    SettingsBytes moduleNow = with(0, 0x90);
    moduleNow[1] = 0x01;
    moduleNow[7] = 0x02;
    moduleNow[23] = 0x7E;

    const SettingsBytes written = withModuleOwnBytes(window, moduleNow);

    // Starting from window means that byte 12 must keep its 0xC8 although the module holds 0xC4.
    SettingsBytes expected = window;
    // The high four bits of window's 0x53 joined with the low four of the module's 0x90.
    expected[0] = 0x50;
    expected[1] = 0x01;
    expected[7] = 0x02;
    expected[23] = 0x7E;
    EXPECT_EQ(written, expected);
}

TEST(HeldSettings, agreesWithTheConfirmedBlockOrAWriteThatMayHaveLanded)
{
    HeldSettings held;
    EXPECT_FALSE(held.agreesWith(Read)) << "nothing read on this connection";

    held.confirm(Read);
    EXPECT_TRUE(held.agreesWith(with(0, 0x90)));
    EXPECT_FALSE(held.agreesWith(with(3, 40)));

    const SettingsBytes sent = with(3, 40);
    // Adds sent as a second acceptable block beside the confirmed one, since a write of unknown
    // outcome may have left either; 41 at byte 3 matches neither 32 nor 40.
    held.mayHold(sent);
    EXPECT_TRUE(held.agreesWith(Read)) << "the write did not land";
    EXPECT_TRUE(held.agreesWith(sent)) << "the write landed";
    EXPECT_FALSE(held.agreesWith(with(3, 41)));

    held.confirm(sent);
    EXPECT_FALSE(held.agreesWith(Read)) << "a verified write replaces what came before";

    // Back to the state before the first confirm, where no block agrees, not even the one just
    // confirmed.
    held.forget();
    EXPECT_FALSE(held.agreesWith(sent));
    EXPECT_FALSE(held.confirmed());
}

} // namespace
