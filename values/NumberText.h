#pragma once

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>

// The number texts of the windows. Two display formats: the general format (locale decimal
// separator) for values the user reads as plain numbers, and C formats ("%.0f", "%.1f",
// "%3.2f"...) that always write a point. Neither depends on the process locale: Qt sets the C
// library's locale from the environment, so snprintf and strtod cannot be used here.

// The user's decimal separator, from Qt's default locale: the system's (LC_ALL, LC_NUMERIC,
// LANG) unless the program sets another.
QChar userDecimalPoint();

// A text of the C formats as the windows show it: its point replaced by decimalPoint. Every
// number with decimals that a window, the chart or a report shows passes through here, so that
// it reads as the fields do.
QString shownDecimal(QString text, QChar decimalPoint = userDecimalPoint());

// "%.<decimals>f" of value with the user's decimal separator.
QString shownFixed(double value, int decimals);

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

// A real text: blanks, an optional sign, decimal digits with at most one decimal mark (digits
// on at least one side of it), an optional exponent ('e' or 'E', optional sign, digits), blanks.
// The mark is a point or a comma whatever decimalPoint is (or decimalPoint itself where it is
// neither): people type the numeric keypad's point in any locale, and a point is never read as
// a group separator. No group separators, no "inf" or "nan", no hexadecimal. nullopt also for a grouped thousand
// (isGroupedThousand) and when the magnitude is too large or too small for a double.
std::optional<double> parseReal(const QString& text, QChar decimalPoint);

// Whether text reads as a whole number with one group separator: 1 to 3 digits, not starting
// with 0, the separator that is not decimalPoint, 3 digits ("1.000" where the user writes a
// comma, "12,500" where a point). It could be a thousand or a decimal, so it is neither.
bool isGroupedThousand(const QString& text, QChar decimalPoint);

// The device counts are formed as by the C library: the value formatted with "%.0f" and the
// text read back as an integer. nullopt when that text is no 32-bit integer (infinite, NaN or
// too large a value).
std::optional<std::int32_t> roundToInt(double value);
