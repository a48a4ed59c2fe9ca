#include "InstallerSettings.h"

#include <array>

namespace {

using namespace settings;

constexpr std::array<std::size_t, 15> InstallerBytes = {
    CorrectionLimit,       IdlePeriod,           IdlePeriod + 1,
    StartInjection,        StartInjection + 1,   StartMixture,
    CorrectionTemperature, HeatingTemperature,   ColdStartTemperature,
    MinimumVariation,      MinimumVariation + 1, ExtraTime,
    ExtraInjection,        LambdaReference,      AdjustTime,
};

constexpr std::uint8_t SwitchBits =
    feature::SlowLambda | feature::WideBand | feature::FastAcceleration | feature::ColdEngine;

} // namespace

SettingsBytes withInstallerSettings(const SettingsBytes& device, const SettingsBytes& file)
{
    SettingsBytes merged = device;
    for (const std::size_t offset : InstallerBytes)
        merged[offset] = file[offset];
    merged[FeatureByte] = static_cast<std::uint8_t>((device[FeatureByte] & ~SwitchBits) |
                                                    (file[FeatureByte] & SwitchBits));
    return merged;
}
