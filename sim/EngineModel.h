#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace sim {

// RAM addresses 67..81: the live values of the engine that the device watches.
inline constexpr std::uint16_t EngineFirstAddress = 67;
using EngineBytes = std::array<std::uint8_t, 15>;

// The live bytes of an engine started cold sincePowerOn ago: it warms up, idles with a little
// jitter and is now and then revved to about 3000 RPM. A pure function, so that the same time
// and seed always give the same bytes and a test can ask for any moment.
EngineBytes engineBytesAt(std::chrono::milliseconds sincePowerOn, std::uint32_t seed);

} // namespace sim
