/*
 * Checks the settings that stand in for a different control module, first as a pure function and
 * then through a running simulator. The function is fed several present blocks, and its result is
 * compared setting by setting, because two-byte settings must change as a unit. The line test then
 * swaps the module during a learning run and reads the new block back over the port.
 */
#include "OtherModule.h"
#include "SimTestSupport.h"

#include <gtest/gtest.h>

namespace {

using sim::FactorySettings;
using sim::OtherCarSettings;
using sim::SettingsBlock;

// Where each setting starts and how many bytes it takes; byte 0 stands apart.
struct Setting {
    std::size_t first;
    std::size_t size;
};

std::vector<Setting> settingsAfterByte0()
{
    std::vector<Setting> settings;
    for (std::size_t first = 1; first < FactorySettings.size();) {
        // Three settings take two bytes, at 4, 12 and 18. After byte 3 the walk therefore steps to
        // 4 and then to 6, never starting at the second half of a pair.
        const std::size_t size = first == 4 || first == 12 || first == 18 ? 2 : 1;
        settings.push_back({first, size});
        first += size;
    }
    return settings;
}

Bytes bytesOf(const SettingsBlock& block, const Setting& setting)
{
    return {block.begin() + setting.first, block.begin() + setting.first + setting.size};
}

// The second car's setting where present held the first car's, else the first car's.
SettingsBlock halfAndHalf()
{
    SettingsBlock block = FactorySettings;
    bool other = false;
    for (const Setting& setting : settingsAfterByte0()) {
        // Alternates by whole settings, beginning with the first car: byte 1 stays, byte 2 is
        // replaced, byte 3 stays, and bytes 4 and 5 are replaced together. Byte 0 stays the first
        // car's.
        if (other)
            for (std::size_t i = setting.first; i < setting.first + setting.size; ++i)
                block[i] = OtherCarSettings[i];
        other = !other;
    }
    return block;
}

struct PresentCase {
    const char* name;
    SettingsBlock present;
};

TEST(OtherModule, EverySettingTakesAnotherValueWholeFromOneOfTheTwoCars)
{
    SettingsBlock written{}; // as a Gravar may leave it: the idle speed that of the second car
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<std::uint8_t>(0x40 + i);
    written[4] = OtherCarSettings[4];
    written[5] = OtherCarSettings[5];
    SettingsBlock lowByteOnly = FactorySettings; // one byte of a two-byte setting in common
    // Byte 13 remains the first car's, so the pair as a whole is neither car's value. A comparison
    // byte by byte could mix the two again.
    lowByteOnly[12] = OtherCarSettings[12];
    const PresentCase cases[] = {
        {"the first car", FactorySettings},
        {"the second car", OtherCarSettings},
        {"half of each", halfAndHalf()},
        {"a block a Gravar wrote", written},
        {"the low byte of a setting in common", lowByteOnly},
    };
    for (const PresentCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsBlock next = sim::anotherModulesSettings(c.present);
        // 0xF3 covers the upper four bits and the lowest two; bits 2 and 3 pass through. A present
        // value of 0x30 would become 0xC3.
        EXPECT_EQ(next[0], c.present[0] ^ 0xF3) << "every switch and learnt bit turned over";
        for (const Setting& setting : settingsAfterByte0()) {
            SCOPED_TRACE(setting.first);
            const Bytes value = bytesOf(next, setting);
            EXPECT_NE(value, bytesOf(c.present, setting));
            EXPECT_TRUE(value == bytesOf(FactorySettings, setting) ||
                        value == bytesOf(OtherCarSettings, setting));
        }
        EXPECT_EQ(sim::anotherModulesSettings(c.present), next) << "the same every time";
    }
    // Swapping back and forth works only if the two cars differ in each setting and their first
    // bytes differ by exactly 0xF3.
    EXPECT_EQ(sim::anotherModulesSettings(FactorySettings), OtherCarSettings);
    EXPECT_EQ(sim::anotherModulesSettings(OtherCarSettings), FactorySettings);
}

using OtherModuleOnTheLine = SimulatorTest;

TEST_F(OtherModuleOnTheLine, RunsNoProcedureAndKeepsNothingOfTheFirstModule)
{
    ASSERT_EQ(port->exchange(requestFrame(0x0D, 1, {2})), replyFrame(0x0D, {}));
    clock.set(1s);
    // Without a running procedure, the zero status after the swap would prove nothing.
    ASSERT_NE(device.ram()[100], 0) << "MAP learning runs";
    // Worked out before the swap, while the device still holds the first module's settings.
    const SettingsBlock expected = sim::anotherModulesSettings(device.settings());
    device.changeModule();
    EXPECT_EQ(device.ram()[100], 0);
    // Moving the time on gives a procedure carried over by mistake the chance to finish and book
    // its bit.
    clock.set(10min);
    EXPECT_EQ(port->exchange(requestFrame(0x01, 1, Bytes(25, 0))),
              replyFrame(0x01, Bytes(expected.begin(), expected.end())))
        << "no learnt bit booked from the first module's procedure";
}

} // namespace
