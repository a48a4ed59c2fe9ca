#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Where the link reports what it does: the outcome of each exchange and the frames on the
// line. The link builds no text unless the sink wants that channel, so an exchange with
// logging off costs a call and allocates nothing. The application connects the sink to its
// own logging; without one the link is silent.
namespace link_log {

enum class Channel { Outcome, Frames };

class Sink {
public:
    virtual ~Sink() = default;
    virtual bool enabled(Channel channel) const = 0;
    virtual void write(Channel channel, std::string_view line) = 0;
};

// Installs sink for every link of the process (nullptr: none). Not thread-safe: call it before
// the first exchange.
void setSink(Sink* sink);

bool enabled(Channel channel);

// One line: text alone, or text followed by the bytes in hex ("request f3 01 00 01 19 ...").
void write(Channel channel, std::string_view text);
void writeBytes(Channel channel, std::string_view text, const std::uint8_t* bytes,
                std::size_t length);

} // namespace link_log
