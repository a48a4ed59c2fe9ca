#pragma once

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>

// The number texts of the windows. Two display formats: the general format (locale decimal
// separator) for values the user reads as plain numbers, and C formats ("%.0f", "%.1f",
// "%3.2f"...) that always write a point. Neither depends on the process locale: Qt sets the C
// library's locale from the environment, so snprintf and strtod cannot be used here.

// The user's decimal separator, from the system locale (LC_ALL, LC_NUMERIC, LANG).
QChar userDecimalPoint();

// Shortest text with at most 15 significant digits, no trailing zeros, decimalPoint as the
// separator ("%.15g" with the separator replaced). A negative zero is written "0". Magnitudes
// from 1e15 and below 1e-4 take an exponent; the windows never show such values.
QString formatGeneral(double value, QChar decimalPoint);

// The C library's "%<width>.<decimals>f": the exact binary value rounded to the nearest,
// an exact half to the even neighbour ("%.0f" of 0.5 is "0", of 1.5 and 2.5 is "2"), a
// point as separator, padded on the left with blanks to width.
QString formatFixed(double value, int decimals, int width = 0);

// An integer text: leading blanks (space, tab), an optional sign, decimal digits, nothing
// after them. No hexadecimal, no group separators. nullopt when the text is not such a text
// or its value does not fit 32 bits.
std::optional<std::int32_t> parseInteger(const QString& text);

// A real text: blanks, an optional sign, decimal digits with at most one decimalPoint (digits
// on at least one side of it), an optional exponent ('e' or 'E', optional sign, digits), blanks.
// No group separators, no other separator (a point where the user writes a comma is refused),
// no "inf" or "nan", no hexadecimal. nullopt also when the magnitude is too large or too small
// for a double.
std::optional<double> parseReal(const QString& text, QChar decimalPoint);

// The device counts are formed as by the C library: the value formatted with "%.0f" and the
// text read back as an integer. nullopt when that text is no 32-bit integer (infinite, NaN or
// too large a value).
std::optional<std::int32_t> roundToInt(double value);
