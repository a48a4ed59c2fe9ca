#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The text the tool itself put into a field and the device bytes it was decoded from. While
// the field still shows that text those bytes go back exactly as they came: the encodings
// round, and a value shown and encoded again can drift (tempo_ajuste 238 shows "49", which
// encodes to 233). Only a text the user changed is encoded anew.
class FieldOrigin {
public:
    static constexpr std::size_t MaxBytes = 2;

    // Nothing recorded: whatever the field shows is encoded from its text.
    FieldOrigin() = default;
    // bytes: the field's one or two bytes, in block order.
    FieldOrigin(QString text, std::span<const std::uint8_t> bytes);

    // Whether shown is still the text the tool put there.
    bool shows(const QString& shown) const { return text_ == shown; }

    // Copies the recorded bytes into target, the field's bytes of a block, when shown is still
    // the tool's text; false, leaving target alone, when it is not.
    bool writeBack(const QString& shown, std::span<std::uint8_t> target) const;

    // The recorded bytes; empty when nothing is recorded.
    std::span<const std::uint8_t> bytes() const { return std::span(bytes_).first(size_); }

private:
    std::optional<QString> text_;
    std::array<std::uint8_t, MaxBytes> bytes_{};
    std::size_t size_ = 0;
};
