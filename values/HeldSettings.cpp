/*
 * Decides whether a settings block just read belongs to the module the tool last dealt with, and
 * builds and checks the blocks of a write. Reads and verified writes are recorded through confirm,
 * unverified writes through mayHold, and agreesWith tests a fresh read against both records. After
 * forget nothing agrees until a block is recorded again.
 */
#include "HeldSettings.h"

#include <algorithm>
#include <array>

namespace {

// Bytes 1, 6 to 11 and 23: no field shows them and no operation of the tool writes them.
constexpr std::array<std::size_t, 8> ModuleOwnBytes{1, 6, 7, 8, 9, 10, 11, 23};

bool isModuleOwn(std::size_t index)
{
    return std::ranges::find(ModuleOwnBytes, index) != ModuleOwnBytes.end();
}

} // namespace

bool sameToolSettings(const SettingsBytes& a, const SettingsBytes& b)
{
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::uint8_t differing = a[i] ^ b[i];
        if (i == settings::FeatureByte) {
            // The XOR leaves a 1 where the blocks disagree: 0x12 against 0x15 gives 0x07, bits 0
            // to 2, which the mask drops, so the blocks still count as the same.
            if (differing & ~feature::DeviceOwned)
                return false;
        } else if (differing != 0 && !isModuleOwn(i)) {
            return false;
        }
    }
    return true;
}

SettingsBytes withModuleOwnBytes(const SettingsBytes& fromWindow, const SettingsBytes& moduleNow)
{
    SettingsBytes block = fromWindow;
    for (const std::size_t i : ModuleOwnBytes)
        block[i] = moduleNow[i];
    block[settings::FeatureByte] =
        featureByteToWrite(fromWindow[settings::FeatureByte], moduleNow[settings::FeatureByte]);
    return block;
}

bool readBackAsWritten(const SettingsBytes& written, const SettingsBytes& readBack)
{
    // Stricter than sameToolSettings: bytes 1, 6 to 11 and 23 must match as well, and just the
    // device's feature bits are taken from readBack before comparing.
    SettingsBytes expected = written;
    expected[settings::FeatureByte] =
        featureByteToWrite(written[settings::FeatureByte], readBack[settings::FeatureByte]);
    return expected == readBack;
}

void HeldSettings::confirm(const SettingsBytes& block)
{
    confirmed_ = block;
    unconfirmed_.reset();
}

void HeldSettings::mayHold(const SettingsBytes& block)
{
    // A second call replaces the first block, so agreesWith knows the latest unverified write
    // beside confirmed_.
    unconfirmed_ = block;
}

void HeldSettings::forget()
{
    confirmed_.reset();
    unconfirmed_.reset();
}

bool HeldSettings::agreesWith(const SettingsBytes& moduleNow) const
{
    const auto agrees = [&](const std::optional<SettingsBytes>& held) {
        return held && sameToolSettings(*held, moduleNow);
    };
    return agrees(confirmed_) || agrees(unconfirmed_);
}
