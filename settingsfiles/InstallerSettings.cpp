/*
 * Merges two settings blocks, starting from the device's and copying the installer's parts of the
 * file's over it.
 */
#include "InstallerSettings.h"

#include "SettingsCodec.h"

#include <algorithm>

SettingsBytes withInstallerSettings(const SettingsBytes& device, const SettingsBytes& file)
{
    using namespace settings;
    SettingsBytes merged = device;
    for (const SettingField field : AllSettingFields)
        std::ranges::copy(settingBytes(field, file), settingBytes(field, merged).begin());
    std::ranges::copy(idleSpeedBytes(file), idleSpeedBytes(merged).begin());
    constexpr std::uint8_t SwitchBits =
        feature::SlowLambda | feature::WideBand | feature::FastAcceleration | feature::ColdEngine;
    // With bits 4 to 7 as the switches, a device byte of 0x35 and a file byte of 0xC2 give 0x05 |
    // 0xC0 = 0xC5.
    merged[FeatureByte] = static_cast<std::uint8_t>((device[FeatureByte] & ~SwitchBits) |
                                                    (file[FeatureByte] & SwitchBits));
    return merged;
}
