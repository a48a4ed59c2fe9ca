/*
 * Turns raw sensor counts into whole-number texts, dropping the fraction instead of rounding.
 */
#include "SensorReadings.h"

#include "Thermistor.h"

QString celsiusText(std::uint8_t raw)
{
    using namespace thermistor;
    const double celsius =
        AdcToCelsius(ReferenceOhms, ReferenceCelsius, BetaKelvin, DividerOhms, raw);
    return QString::number(static_cast<int>(celsius));
}

QString lambdaText(std::uint8_t raw)
{
    // Raw 128 gives 640000 / 255, shown "2509".
    return QString::number(raw * 5000 / 255);
}
