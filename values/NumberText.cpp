/*
 * Formats and parses numbers without the C library's locale. Output is produced by toChars with a
 * point, which the callers swap for the user's separator where wanted. Input is first checked
 * character by character and copied into a plain ASCII string, so from_chars sees just the forms
 * accepted here. roundToInt joins both halves: it formats a value, then parses the text.
 */
#include "NumberText.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <system_error>

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// std::to_chars and std::from_chars are locale-independent and correctly rounded; their
// fixed output equals glibc's printf in the default rounding mode.
QString toChars(double value, std::chars_format format, int precision)
{
    std::array<char, 512> buffer; // the longest fixed double, 309 digits, with room for decimals
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    // A text that does not fit the buffer becomes a null QString, which parseInteger refuses, so
    // roundToInt then returns nullopt.
    if (result.ec != std::errc())
        return {};
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

} // namespace

QChar userDecimalPoint()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

QString shownDecimal(QString text, QChar decimalPoint)
{
    return text.replace(u'.', decimalPoint);
}

QString shownFixed(double value, int decimals)
{
    return shownDecimal(formatFixed(value, decimals));
}

QString formatGeneral(double value, QChar decimalPoint)
{
    // Negative zero compares equal to 0, so this assignment replaces it and removes the sign.
    if (value == 0)
        value = 0.0; // no "-0" for a reading just below zero
    QString text = toChars(value, std::chars_format::general, 15);
    text.replace(u'.', decimalPoint);
    return text;
}

QString formatFixed(double value, int decimals, int width)
{
    const QString text = toChars(value, std::chars_format::fixed, decimals);
    // Pads but does not cut: a text longer than width is returned whole.
    return text.rightJustified(width, u' ');
}

std::optional<std::int32_t> parseInteger(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    std::string ascii;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        // A plus sign is skipped without being copied, because from_chars refuses one.
        if (text[i] == u'-')
            ascii += '-';
        ++i;
    }
    const qsizetype digitsStart = i;
    for (; i < text.size() && isAsciiDigit(text[i]); ++i)
        ascii += text[i].toLatin1();
    // Refuses a text without digits and one with anything after them, trailing blanks included,
    // though parseReal accepts those.
    if (i == digitsStart || i != text.size())
        return std::nullopt;

    std::int32_t value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec != std::errc())
        return std::nullopt;
    return value;
}

bool isGroupedThousand(const QString& text, QChar decimalPoint)
{
    const QChar group = decimalPoint == u'.' ? u',' : u'.';
    const QString trimmed = text.trimmed();
    const qsizetype sign = trimmed.startsWith(u'+') || trimmed.startsWith(u'-') ? 1 : 0;
    const qsizetype at = trimmed.indexOf(group);
    const auto digits = [&trimmed](qsizetype from, qsizetype to) {
        return std::all_of(trimmed.cbegin() + from, trimmed.cbegin() + to, isAsciiDigit);
    };
    // The order matters: without a separator at is -1 and the first test fails before trimmed is
    // indexed, and the length is checked before the three digits are visited. "-12,500" with a
    // point as decimal mark has sign 1, at 3 and size 7, so it matches; "0,500" does not, because
    // of its leading zero.
    return at - sign >= 1 && at - sign <= 3 && trimmed[sign] != u'0' && trimmed.size() == at + 4 &&
           digits(sign, at) && digits(at + 1, at + 4);
}

std::optional<double> parseReal(const QString& text, QChar decimalPoint)
{
    if (isGroupedThousand(text, decimalPoint))
        return std::nullopt;
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    std::string ascii;
    qsizetype i = begin;
    const auto takeSign = [&] {
        if (i < end && (text[i] == u'+' || text[i] == u'-')) {
            if (text[i] == u'-')
                ascii += '-';
            ++i;
        }
    };
    const auto takeDigits = [&] {
        const qsizetype start = i;
        for (; i < end && isAsciiDigit(text[i]); ++i)
            ascii += text[i].toLatin1();
        return i - start;
    };

    takeSign();
    qsizetype mantissaDigits = takeDigits();
    // Whichever mark was typed, a point is copied for from_chars: "1,5" becomes "1.5". A second
    // mark is not consumed and fails the end check below.
    if (i < end && (text[i] == u'.' || text[i] == u',' || text[i] == decimalPoint)) {
        ascii += '.';
        ++i;
        mantissaDigits += takeDigits();
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < end && (text[i] == u'e' || text[i] == u'E')) {
        ascii += 'e';
        ++i;
        takeSign();
        // An "e" without digits after it makes the whole text invalid; the mantissa is not
        // returned alone.
        if (takeDigits() == 0)
            return std::nullopt;
    }
    if (i != end)
        return std::nullopt;

    double value = 0;
    const auto result = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (result.ec != std::errc())
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> roundToInt(double value)
{
    // 2.5 becomes "2" and -0.3 becomes "-0", which parses as 0; infinity becomes "inf", which has
    // no digits.
    return parseInteger(formatFixed(value, 0));
}
