#include "OtherModule.h"

#include <algorithm>
#include <array>

namespace sim {
namespace {

// The first bytes of the two-byte settings, low byte first: the idle period, the cold-start
// injection and the minimum variation.
constexpr std::array<std::size_t, 3> WordSettings = {4, 12, 18};
constexpr std::uint8_t TurnedOver = 0xF0 | learnt::Map | learnt::LambdaRpm;

} // namespace

SettingsBlock anotherModulesSettings(const SettingsBlock& present)
{
    SettingsBlock next{};
    next[0] = static_cast<std::uint8_t>(present[0] ^ TurnedOver);
    for (std::size_t first = 1; first < next.size();) {
        const bool word =
            std::find(WordSettings.begin(), WordSettings.end(), first) != WordSettings.end();
        const std::size_t size = word ? 2 : 1;
        const auto other = OtherCarSettings.begin() + first;
        const bool holdsOther = std::equal(other, other + size, present.begin() + first);
        const SettingsBlock& source = holdsOther ? FactorySettings : OtherCarSettings;
        std::copy_n(source.begin() + first, size, next.begin() + first);
        first += size;
    }
    return next;
}

} // namespace sim
