/*
 * Keeps a field's shown text beside its source bytes and hands those bytes back while the text is
 * unchanged.
 */
#include "FieldOrigin.h"

#include <algorithm>
#include <stdexcept>

FieldOrigin::FieldOrigin(QString text, std::span<const std::uint8_t> bytes)
    : text_(std::move(text)), size_(bytes.size())
{
    if (bytes.size() > MaxBytes)
        throw std::length_error("a field holds at most two bytes");
    std::copy(bytes.begin(), bytes.end(), bytes_.begin());
}

bool FieldOrigin::writeBack(const QString& shown, std::span<std::uint8_t> target) const
{
    // With nothing recorded text_ is an empty optional, which equals no text, not even an empty
    // one.
    if (!shows(shown) || target.size() != size_)
        return false;
    std::copy(bytes().begin(), bytes().end(), target.begin());
    return true;
}
