#pragma once

#include <cstdint>

// The engine temperature sensor: a thermistor between the ADC input and ground, a divider
// resistor from 5 V to the input, read as an 8-bit ADC count. Both conversions take the
// thermistor model first: reference resistance r0 (ohms) at reference temperature t0c (degC),
// beta (kelvin) and divider resistance rd (ohms).

// The model of the fitted sensor, which every caller passes.
namespace thermistor {
inline constexpr std::uint32_t ReferenceOhms = 1000;
inline constexpr float ReferenceCelsius = 21.5f;
inline constexpr std::uint32_t BetaKelvin = 3900;
inline constexpr std::uint32_t DividerOhms = 1000;
} // namespace thermistor

// Whole degrees Celsius of an ADC count (5/256 V per count), truncated toward zero. Every
// intermediate quantity is rounded to single precision as it is formed (in double precision
// the whole degrees come out the same). Raw 0 reads as 1990 and raw 255 as -65; raw 190 and
// 191 give a negative zero. An arithmetic fault (a non-finite intermediate, as with r0 = 0)
// gives 0.
double AdcToCelsius(std::uint32_t r0, float t0c, std::uint32_t beta, std::uint32_t rd,
                    std::uint8_t raw);

// The ADC count of whole degrees Celsius t (255/5 counts per volt), truncated toward zero; the
// caller stores its low 8 bits. 0 to 100 degC give 188 down to 14. Far below any engine
// temperature it reaches 255 (-144 to -232 degC, where the voltage rounds to 5 V), and below
// that, where the resistance overflows single precision, a guard gives 0.
std::int32_t CelsiusToAdc(std::uint32_t r0, float t0c, std::uint32_t beta, std::uint32_t rd,
                          std::int32_t t);
