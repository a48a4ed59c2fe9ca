#pragma once

#include <QString>

#include <cstdint>

// The two sensor readings that both the settings block and the live values hold, as shown.
// Both are whole numbers, so they read the same under every decimal separator.

// Whole degrees Celsius of a thermistor ADC count with the fitted model. The negative zero of
// raw 190 and 191 is shown as "0".
QString celsiusText(std::uint8_t raw);

// Lambda sensor millivolts of an ADC count: (raw * 5000) div 255, truncating.
QString lambdaText(std::uint8_t raw);
