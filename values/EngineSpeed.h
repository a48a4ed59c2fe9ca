#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// Engine speed against the device's 16-bit period p: one revolution lasts p * 1.6 * F
// microseconds, F being the RPM calibration factor (1, 2, 4 or 8), so RPM = (2 / F) *
// 60 000 000 / (p * 3.2). The idle speed setting and the live engine speed share it.

// The shown RPM, with "%.0f": the quotient 60 000 000 / (p * 3.2) first, then times 2.0 / F.
// "0" when there is no value: p = 0, or F zero or not parsed (nullopt).
QString rpmText(std::uint16_t period, std::optional<std::int32_t> factor);

// The period that Gravar stores for a shown RPM: (60 000 000 / rpm) / (F * 1.6), rounded to
// the nearest, a half to the even neighbour (960 RPM at F = 1 is 39062.5 and gives 39062),
// and held to 0..65535 (572 RPM or less at F = 1 would need more than 16 bits). nullopt for
// rpm = 0 or F = 0, the division by zero of a failed idle computation, or a NaN rpm.
std::optional<std::uint16_t> periodFromRpm(double rpm, std::int32_t factor);
