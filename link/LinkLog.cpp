/*
 * Passes lines of text to the one sink installed for the process, and drops them when there is
 * none or it does not want the channel.
 */
#include "LinkLog.h"

#include <array>

namespace link_log {
namespace {

Sink* installed = nullptr;

} // namespace

void setSink(Sink* sink)
{
    installed = sink;
}

bool enabled(Channel channel)
{
    return installed != nullptr && installed->enabled(channel);
}

void write(Channel channel, std::string_view text)
{
    if (enabled(channel))
        installed->write(channel, text);
}

void writeBytes(Channel channel, std::string_view text, const std::uint8_t* bytes,
                std::size_t length)
{
    if (!enabled(channel))
        return;
    // A frame is at most 100 bytes: the text, then three characters a byte.
    std::array<char, 64 + 3 * 256> line{};
    constexpr char digits[] = "0123456789abcdef";
    std::size_t used = text.copy(line.data(), 64);
    // The text is cut at 64 characters, which leaves room for 256 bytes at three characters each;
    // bytes beyond that are dropped whole.
    for (std::size_t i = 0; i < length && used + 3 <= line.size(); ++i) {
        line[used++] = ' ';
        line[used++] = digits[bytes[i] >> 4];
        line[used++] = digits[bytes[i] & 0x0F];
    }
    installed->write(channel, std::string_view(line.data(), used));
}

} // namespace link_log
