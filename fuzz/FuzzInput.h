#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

// Takes bytes off the front of the fuzzer's input; past its end every byte reads as zero, so
// any input, even an empty one, decodes to something.
class FuzzInput {
public:
    explicit FuzzInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::uint8_t byte()
    {
        if (bytes_.empty())
            return 0;
        const std::uint8_t b = bytes_.front();
        bytes_ = bytes_.subspan(1);
        return b;
    }

    // Up to length bytes, fewer when the input runs out.
    std::span<const std::uint8_t> take(std::size_t length)
    {
        const auto taken = bytes_.first(std::min(length, bytes_.size()));
        bytes_ = bytes_.subspan(taken.size());
        return taken;
    }

private:
    std::span<const std::uint8_t> bytes_;
};
