// Gravar's bytes for a field: those it was read from while it still shows the text they gave,
// else its text encoded.

#include "QtPrinters.h"
#include "SettingsStore.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using enum SettingField;

// Every byte distinct, so that a write touching a wrong byte shows.
SettingsBytes numberedBlock()
{
    SettingsBytes block{};
    // Index i holds 0xA0 + i, so byte 12 is 0xAC, and no byte is zero.
    for (std::size_t i = 0; i < block.size(); ++i)
        block[i] = static_cast<std::uint8_t>(0xA0 + i);
    return block;
}

// The offsets are in the order in which settingBytes yields the bytes.
struct FieldBytesCase {
    SettingField field;
    std::vector<std::size_t> offsets;
};

class FieldBytes : public testing::TestWithParam<FieldBytesCase> {};

TEST_P(FieldBytes, AreTheFieldsOwn)
{
    const FieldBytesCase& c = GetParam();
    const SettingsBytes block = numberedBlock();
    std::vector<std::size_t> offsets;
    // The loop must bind by reference: subtracting the block's start from a byte's address gives
    // its offset, and that works only because settingBytes refers to the block itself and not to a
    // copy.
    for (const std::uint8_t& byte : settingBytes(c.field, block))
        offsets.push_back(static_cast<std::size_t>(&byte - block.data()));
    EXPECT_EQ(offsets, c.offsets);
}

// tempo_partida and var_inicial take two neighbouring bytes, the other fields one.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldBytes,
    testing::Values(FieldBytesCase{tempo_partida, {12, 13}}, FieldBytesCase{porc_mistura, {14}},
                    FieldBytesCase{temp_max_cold, {17}}, FieldBytesCase{injecao_extra, {21}},
                    FieldBytesCase{temp_max_extra, {16}}, FieldBytesCase{limite_corr, {3}},
                    FieldBytesCase{temp_corr, {15}}, FieldBytesCase{tempo_ajuste, {24}},
                    FieldBytesCase{valor_lambda, {22}}, FieldBytesCase{var_inicial, {18, 19}},
                    FieldBytesCase{tempo_extra, {20}}));

struct StoreCase {
    // Becomes the test's name, so it has to be unique in the table and made of letters, digits and
    // underscores.
    const char* name;
    SettingField field;
    std::vector<std::uint8_t> read; // the field's bytes Ler found
    const char* text;               // what the field shows at Gravar
    std::vector<std::uint8_t> stored;
};

class SettingStore : public testing::TestWithParam<StoreCase> {};

TEST_P(SettingStore, KeepsWhatTheToolShowedEncodesTheRest)
{
    const StoreCase& c = GetParam();
    SettingsBytes source{};
    // The view returned for a mutable block writes through to it. It is as long as the field, so
    // read must not hold more bytes than the field has.
    std::copy(c.read.begin(), c.read.end(), settingBytes(c.field, source).begin());
    const QString shown = readSetting(c.field, source, u'.');
    // Pairs the text the field showed with the bytes behind it; storeSetting compares the text at
    // Gravar with this one to choose between keeping and encoding.
    const FieldOrigin origin(shown, settingBytes(c.field, source));

    // The target block differs from the source, so kept bytes can come only from the origin and
    // not from what the block already held.
    SettingsBytes block = numberedBlock();
    SettingsBytes expected = block;
    std::copy(c.stored.begin(), c.stored.end(), settingBytes(c.field, expected).begin());
    ASSERT_TRUE(storeSetting(c.field, QString::fromLatin1(c.text), origin, u'.', block));
    EXPECT_EQ(block, expected);
}

// Byte 238 shows "49", but encoding "49" gives 233, so re-encoding an untouched field would shift
// it at each save. The match is on the text, not the number: "49 " with a trailing blank counts as
// changed and is stored as 233. For two bytes, 0x03EB is 1003 counts and shows "822"; typing "823"
// stores 1004, or 0x03EC.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingStore,
    testing::Values(StoreCase{"drifting_byte_kept", tempo_ajuste, {238}, "49", {238}},
                    StoreCase{"changed_text_encoded", tempo_ajuste, {238}, "48", {229}},
                    StoreCase{"same_number_other_text_encoded", tempo_ajuste, {238}, "49 ", {233}},
                    StoreCase{"temperature_kept", temp_corr, {14}, "102", {14}},
                    StoreCase{"two_bytes_kept", tempo_partida, {0xEB, 0x03}, "822", {0xEB, 0x03}},
                    StoreCase{
                        "two_bytes_encoded", tempo_partida, {0xEB, 0x03}, "823", {0xEC, 0x03}}),
    [](const testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

TEST(SettingStore, WithoutAnOriginTheTextIsEncoded)
{
    SettingsBytes block = numberedBlock();
    // An empty origin has no bytes to keep, as for a field that was never read, so 50 is encoded
    // to 238.
    ASSERT_TRUE(storeSetting(tempo_ajuste, QStringLiteral("50"), FieldOrigin{}, u'.', block));
    EXPECT_EQ(block[24], 238);
}

TEST(SettingStore, AChangedTextThatDoesNotEncodeLeavesTheBlock)
{
    SettingsBytes block = numberedBlock();
    // The origin holds valid bytes, yet they must not serve as a fallback: "abc" differs from
    // "49", has to be encoded, and fails.
    const FieldOrigin origin(QStringLiteral("49"), std::vector<std::uint8_t>{238});
    EXPECT_FALSE(storeSetting(tempo_ajuste, QStringLiteral("abc"), origin, u'.', block));
    EXPECT_EQ(block, numberedBlock());
}

TEST(IdleSpeedStore, KeepsThePeriodAtAnyFactorItsTextWasShownAt)
{
    SettingsBytes source{};
    source[settings::IdlePeriod] = 0xC3; // 41667: 900 RPM at factor 1, 112 at factor 8
    source[settings::IdlePeriod + 1] = 0xA2;
    const QString atFactor8 = readIdleSpeed(idleSpeedBytes(source), 8);
    // The rest of the test relies on this text. 37500000 / (41667 * 8) is 112.499, which loses the
    // fraction that would lead back to 41667.
    ASSERT_EQ(atFactor8, QStringLiteral("112"));
    const FieldOrigin origin(atFactor8, idleSpeedBytes(source));

    SettingsBytes block = numberedBlock();
    // The text and factor still match what was shown, so the original 41667 is stored and not the
    // 41853 that "112" encodes to.
    ASSERT_TRUE(storeIdleSpeed(atFactor8, 8, origin, u'.', block));
    EXPECT_EQ(block[4], 0xC3);
    EXPECT_EQ(block[5], 0xA2);

    // The user's 112 at factor 8 is 41853.
    ASSERT_TRUE(storeIdleSpeed(QStringLiteral("112"), 8, FieldOrigin{}, u'.', block));
    // 37500000 / (112 * 8) is 41852.68, rounded to 41853. Reassembling the bytes low first also
    // checks their order.
    EXPECT_EQ(block[4] + 256 * block[5], 41853);
}

TEST(IdleSpeedStore, AUsersTextWithoutAPeriodLeavesTheBlock)
{
    SettingsBytes block = numberedBlock();
    // A speed of 0 would divide by zero, and without a factor no period can be computed. With no
    // origin to fall back on, both calls report failure and write nothing.
    EXPECT_FALSE(storeIdleSpeed(QStringLiteral("0"), 1, FieldOrigin{}, u'.', block));
    EXPECT_FALSE(storeIdleSpeed(QStringLiteral("600"), std::nullopt, FieldOrigin{}, u'.', block));
    EXPECT_EQ(block, numberedBlock());
}

} // namespace
