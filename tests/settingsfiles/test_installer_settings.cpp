// Opening another car's file: what an installer sets comes from the file, the bytes the tool
// never shows and the learnt-status bits stay this device's.

#include "InstallerSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(InstallerSettings, FromTheFileOnlyWhatAnInstallerSets)
{
    SettingsBytes device{};
    SettingsBytes file{};
    for (std::size_t i = 0; i < device.size(); ++i) {
        device[i] = static_cast<std::uint8_t>(0x10 + i);
        file[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    device[settings::FeatureByte] = 0x0A; // learnt bit 1 and bit 3; every switch off
    file[settings::FeatureByte] = 0xB5;   // learnt bits 0 and 2; three switches on

    const SettingsBytes merged = withInstallerSettings(device, file);

    EXPECT_EQ(merged[settings::FeatureByte], 0xBA);
    const std::size_t deviceBytes[] = {1, 2, 6, 7, 8, 9, 10, 11, 23};
    for (const std::size_t i : deviceBytes)
        EXPECT_EQ(merged[i], device[i]) << "byte " << i;
    const std::size_t fileBytes[] = {3, 4, 5, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24};
    for (const std::size_t i : fileBytes)
        EXPECT_EQ(merged[i], file[i]) << "byte " << i;
}

} // namespace
