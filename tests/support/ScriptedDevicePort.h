#pragma once

#include "Frames.h"
#include "SerialPort.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

// An in-memory device behind the serial-port interface: each request written is decoded and
// answered on the spot by the test's function, or not at all when it returns nothing. The
// answer runs on the thread of the exchange, inside it, so it may look at the windows. For
// status sequences that the simulator's procedures never produce.
class ScriptedDevicePort final : public SerialPort {
public:
    using Payload = std::vector<std::uint8_t>;
    using Answer = std::function<std::optional<Payload>(const sim::Request&)>;

    explicit ScriptedDevicePort(Answer answer) : answer_(std::move(answer)) {}

    OpenOutcome open(std::string_view) override
    {
        open_ = true;
        return {};
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    CommTimeouts timeouts() const override { return timeouts_; }
    void setTimeouts(const CommTimeouts& timeouts) override { timeouts_ = timeouts; }

    std::size_t write(const std::uint8_t* bytes, std::size_t length) override
    {
        const sim::Request request = sim::decodeRequest({bytes, length});
        const std::optional<Payload> payload = answer_(request);
        reply_ = payload ? sim::encodeReply(request.command, *payload) : Payload{};
        return length;
    }
    std::size_t read(std::uint8_t* bytes, std::size_t capacity) override
    {
        const std::size_t length = std::min(reply_.size(), capacity);
        std::copy_n(reply_.begin(), length, bytes);
        reply_.clear();
        return length;
    }
    void purge(Purge) override {}
    void flushInput() override { reply_.clear(); }
    bool deviceGone() const override { return false; }

private:
    Answer answer_;
    Payload reply_;
    CommTimeouts timeouts_{};
    bool open_ = false;
};
