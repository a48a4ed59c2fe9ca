/*
 * Converts between the device's period and a shown RPM in both directions; a zero period, factor
 * or RPM is turned away before any division.
 */
#include "EngineSpeed.h"

#include "NumberText.h"

#include <algorithm>
#include <cmath>

namespace {

std::optional<double> rpmFromPeriod(std::uint16_t period, std::int32_t factor)
{
    if (period == 0 || factor == 0)
        return std::nullopt;
    const double perRevolution = 60000000 / (period * 3.2);
    return (2.0 / factor) * perRevolution;
}

} // namespace

QString rpmText(std::uint16_t period, std::optional<std::int32_t> factor)
{
    const std::optional<double> rpm = factor ? rpmFromPeriod(period, *factor) : std::nullopt;
    return rpm ? formatFixed(*rpm, 0) : QStringLiteral("0");
}

std::optional<std::uint16_t> periodFromRpm(double rpm, std::int32_t factor)
{
    if (rpm == 0 || factor == 0 || std::isnan(rpm))
        return std::nullopt;
    const double period = (60000000 / rpm) / (factor * 1.6);
    // The clamp comes before the rounding, so roundToInt parses a text within 0 to 65535 and its
    // result can be dereferenced: 572 RPM at factor 1 gives 65559.4, held to 65535.
    return static_cast<std::uint16_t>(*roundToInt(std::clamp(period, 0.0, 65535.0)));
}
