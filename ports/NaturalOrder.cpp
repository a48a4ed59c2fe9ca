#include "NaturalOrder.h"

#include <utility>

namespace {

// The name's text before its trailing digits, and those digits without leading zeros.
std::pair<std::string_view, std::string_view> splitTrailingNumber(std::string_view name)
{
    std::size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        --digits;
    std::string_view number = name.substr(digits);
    while (number.size() > 1 && number.front() == '0')
        number.remove_prefix(1);
    return {name.substr(0, digits), number};
}

} // namespace

bool naturalLess(std::string_view a, std::string_view b)
{
    const auto [textA, numberA] = splitTrailingNumber(a);
    const auto [textB, numberB] = splitTrailingNumber(b);
    if (textA != textB)
        return textA < textB;
    // Compared as digit strings: a longer one is the larger number, and no length overflows.
    if (numberA.size() != numberB.size())
        return numberA.size() < numberB.size();
    if (numberA != numberB)
        return numberA < numberB;
    // "COM2" and "COM02" differ only in their zeros: plain text order, so only equal names tie.
    return a < b;
}
