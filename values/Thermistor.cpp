/*
 * Converts between ADC counts and whole degrees with the beta equation of a thermistor in a 5 V
 * divider. Both functions are pure and go through the same chain of voltage, resistance and
 * temperature, in opposite directions.
 */
#include "Thermistor.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr double KelvinOffset = 273.15;

bool allFinite(std::initializer_list<float> values)
{
    for (float v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

double AdcToCelsius(std::uint32_t r0, float t0c, std::uint32_t beta, std::uint32_t rd,
                    std::uint8_t raw)
{
    // Dividing by 256 keeps the voltage below 5 V even at raw 255, so the divisor in the next step
    // is never zero. Raw 128 gives 2.5 V, 1000 ohms, a logarithm of 0 and 21.5 degrees, returned
    // as 21.
    const float volts = static_cast<float>(raw * 5.0 / 256);
    float ohms = static_cast<float>(rd * static_cast<double>(volts) / (5.0 - volts));
    if (ohms == 0)
        ohms = 0.01f; // raw 0: a short to ground, kept off the logarithm's pole
    const float ratio = static_cast<float>(static_cast<double>(ohms) / r0);
    const float logRatio = static_cast<float>(std::log(static_cast<double>(ratio)));
    const double t0 = t0c + KelvinOffset;
    const float kelvin = static_cast<float>(beta * t0 / (t0 * logRatio + beta));
    const float celsius = static_cast<float>(kelvin - KelvinOffset);
    if (!allFinite({volts, ohms, ratio, logRatio, kelvin, celsius}))
        return 0;
    return std::trunc(celsius);
}

std::int32_t CelsiusToAdc(std::uint32_t r0, float t0c, std::uint32_t beta, std::uint32_t rd,
                          std::int32_t t)
{
    const float ohms = static_cast<float>(
        r0 * std::exp(beta * (1 / (t + KelvinOffset) - 1 / (t0c + KelvinOffset))));
    const float volts = static_cast<float>(5.0 * ohms / (rd + static_cast<double>(ohms)));
    // An infinite resistance makes the quotient above NaN, which must not reach the integer cast.
    if (!std::isfinite(volts))
        return 0;
    // The factors make 51 counts per volt: 21 degrees gives about 2.528 V, 128.9, and so 128.
    return static_cast<std::int32_t>(volts * 255.0 * 0.2);
}
