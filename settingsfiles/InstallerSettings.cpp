#include "InstallerSettings.h"

#include "SettingsCodec.h"

#include <algorithm>

SettingsBytes withInstallerSettings(const SettingsBytes& device, const SettingsBytes& file)
{
    using namespace settings;
    SettingsBytes merged = device;
    const auto take = [&](std::size_t offset, std::size_t size) {
        std::copy_n(file.begin() + offset, size, merged.begin() + offset);
    };
    for (const SettingField field : AllSettingFields)
        take(settingPlace(field).offset, settingPlace(field).size);
    take(IdlePeriod, 2);
    constexpr std::uint8_t SwitchBits =
        feature::SlowLambda | feature::WideBand | feature::FastAcceleration | feature::ColdEngine;
    merged[FeatureByte] = static_cast<std::uint8_t>((device[FeatureByte] & ~SwitchBits) |
                                                    (file[FeatureByte] & SwitchBits));
    return merged;
}
