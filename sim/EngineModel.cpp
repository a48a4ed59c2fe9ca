#include "EngineModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {
namespace {

constexpr double WarmUpSeconds = 180; // time constant of the coolant temperature
constexpr double ColdCelsius = 20;
constexpr double WarmCelsius = 88;
constexpr double WarmIdleRpm = 850;
constexpr double ColdIdleRpm = 1100;
constexpr double RevRpm = 3000;
constexpr double RevSlotSeconds = 20; // at most one rev in each slot
constexpr double ThrottleOpenSeconds = 1.5;
constexpr double RevDecaySeconds = 0.6;
constexpr double LambdaCycleSeconds = 1.4;

// Independent noise sources, so that the jitter of one value does not echo in another.
enum Stream : std::uint64_t {
    IdleJitter = 1,
    RevChance,
    RevStart,
    InjectionJitter,
    CorrectionTrim,
    MapJitter,
    LambdaJitter,
};

std::uint64_t mix(std::uint64_t x)
{
    // splitmix64 finaliser
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// Uniform in [-1, 1], fixed for each seed, stream and index.
double noise(std::uint32_t seed, Stream stream, std::int64_t index)
{
    const std::uint64_t bits = mix(mix(std::uint64_t{seed} << 8 | stream) + std::uint64_t(index));
    return double(bits >> 11) / double(1ull << 52) - 1.0;
}

void putByte(EngineBytes& bytes, std::uint16_t address, double value)
{
    bytes[address - EngineFirstAddress] =
        static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// Little-endian, low byte at the lower address.
void putWord(EngineBytes& bytes, std::uint16_t address, double value)
{
    const auto word = static_cast<std::uint16_t>(std::clamp(std::lround(value), 0L, 65535L));
    bytes[address - EngineFirstAddress] = word & 0xFF;
    bytes[address - EngineFirstAddress + 1] = word >> 8;
}

struct Rev {
    bool throttleOpen = false;
    double level = 0; // 0 at idle, 1 at RevRpm
};

Rev revAt(double seconds, std::uint32_t seed)
{
    const auto slot = static_cast<std::int64_t>(std::floor(seconds / RevSlotSeconds));
    if (noise(seed, RevChance, slot) > 0.2) // three slots in five hold a rev
        return {};
    const double start = slot * RevSlotSeconds + 8 + 6 * noise(seed, RevStart, slot);
    const double into = seconds - start;
    if (into < 0)
        return {};
    if (into < ThrottleOpenSeconds) {
        const double x = into / ThrottleOpenSeconds;
        return {true, x * x * (3 - 2 * x)};
    }
    return {false, std::exp(-(into - ThrottleOpenSeconds) / RevDecaySeconds)};
}

// The thermistor's ADC count at a temperature: 1000 ohm at 21.5 degC, beta 3900 K, under a
// 1000 ohm resistor from 5 V, read on a 255-count scale.
double thermistorCount(double celsius)
{
    const double ohms = 1000 * std::exp(3900 * (1 / (celsius + 273.15) - 1 / (21.5 + 273.15)));
    return std::floor(255 * ohms / (1000 + ohms));
}

// What every value depends on at one moment.
struct Moment {
    std::uint32_t seed;
    double seconds;
    std::int64_t tenth; // jitter changes ten times a second
    double coldness;    // 1 at a cold start, falling towards 0 as the engine warms up
    Rev rev;

    // Fuel cut while the engine coasts down from a rev.
    bool overrun() const { return !rev.throttleOpen && rev.level > 0.25; }
    double jitter(Stream stream) const { return noise(seed, stream, tenth); }
};

double rpmAt(const Moment& m)
{
    const double idle =
        WarmIdleRpm + (ColdIdleRpm - WarmIdleRpm) * m.coldness + 12 * m.jitter(IdleJitter);
    return idle + (RevRpm - idle) * m.rev.level;
}

double injectionMsAt(const Moment& m)
{
    if (m.overrun())
        return 0;
    const double warm = m.rev.throttleOpen ? 2.6 + 3.4 * m.rev.level : 2.6;
    return warm * (1 + 0.35 * m.coldness) + 0.05 * m.jitter(InjectionJitter);
}

// In 1/64 %: more while cold, with the small trims of the closed loop.
double correctionAt(const Moment& m)
{
    return 16 + 10 * m.coldness + 1.5 * m.jitter(CorrectionTrim);
}

// Manifold vacuum at idle, near atmosphere with the throttle open, deep while coasting down.
double mapVoltsAt(const Moment& m)
{
    const double load = m.rev.throttleOpen ? 1.15 : -0.5 * m.rev.level;
    return 0.95 + load + 0.02 * m.jitter(MapJitter);
}

// Rich under load, lean in the fuel cut, otherwise swinging around 450 mV as the closed loop
// hunts.
double lambdaMvAt(const Moment& m)
{
    if (m.rev.throttleOpen)
        return 820;
    if (m.overrun())
        return 90;
    const double phase = 2 * std::numbers::pi * (m.seconds / LambdaCycleSeconds + m.seed % 7 / 7.0);
    return 450 + 330 * std::sin(phase) + 25 * m.jitter(LambdaJitter);
}

double coolantCelsiusAt(const Moment& m)
{
    return WarmCelsius - (WarmCelsius - ColdCelsius) * m.coldness;
}

} // namespace

EngineBytes engineBytesAt(std::chrono::milliseconds sincePowerOn, std::uint32_t seed)
{
    const double seconds = std::chrono::duration<double>(sincePowerOn).count();
    const Moment m{seed, seconds, sincePowerOn.count() / 100, std::exp(-seconds / WarmUpSeconds),
                   revAt(seconds, seed)};

    EngineBytes bytes{}; // 71, 73 and 77..81 carry nothing the tool shows
    putWord(bytes, 67, 2 * 60e6 / (rpmAt(m) * 3.2)); // crankshaft period in 1.6 us
    putWord(bytes, 69, injectionMsAt(m) / 0.0008);
    putByte(bytes, 72, correctionAt(m));
    putByte(bytes, 74, thermistorCount(coolantCelsiusAt(m)));
    putByte(bytes, 75, mapVoltsAt(m) * 102);
    putByte(bytes, 76, lambdaMvAt(m) * 255 / 5000);
    return bytes;
}

} // namespace sim
