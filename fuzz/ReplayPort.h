#pragma once

#include "FuzzInput.h"
#include "SerialPort.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

// An in-memory port whose reads play the fuzzer's input. Each read takes one event: a byte whose
// low seven bits give the length of the chunk that follows (0 is a time-out) and whose top bit
// makes the device vanish once the chunk is taken. What the reader has no room for stays on
// the line for the next read, as on a real port, until an input flush drops it. Reads past the
// input's end time out. Writes are recorded for the caller to check, and so is whether the
// latest read delivered bytes that were on the line before the latest write.
class ReplayPort final : public SerialPort {
public:
    explicit ReplayPort(FuzzInput& script) : script_(script) {}

    std::vector<std::vector<std::uint8_t>> writes;
    std::span<const std::uint8_t> lastRead; // what the latest read delivered
    bool lastReadPredatesWrite = false;

    OpenOutcome open(std::string_view) override
    {
        open_ = true;
        gone_ = false;
        line_ = {};
        lineBeforeWrite_ = false;
        return {};
    }
    void close() override { open_ = false; }
    bool isOpen() const override { return open_; }
    CommTimeouts timeouts() const override { return timeouts_; }
    void setTimeouts(const CommTimeouts& timeouts) override { timeouts_ = timeouts; }

    std::size_t write(const std::uint8_t* bytes, std::size_t length) override
    {
        writes.emplace_back(bytes, bytes + length);
        lineBeforeWrite_ = !line_.empty();
        return open_ && !gone_ ? length : 0;
    }
    std::size_t read(std::uint8_t* bytes, std::size_t capacity) override
    {
        lastRead = {};
        lastReadPredatesWrite = false;
        if (!open_ || gone_)
            return 0;
        if (line_.empty()) {
            const std::uint8_t event = script_.byte();
            line_ = script_.take(event & 0x7F);
            gone_ = (event & 0x80) != 0;
            lineBeforeWrite_ = false;
        }
        lastReadPredatesWrite = lineBeforeWrite_ && !line_.empty();
        lastRead = line_.first(std::min(line_.size(), capacity));
        line_ = line_.subspan(lastRead.size());
        std::copy(lastRead.begin(), lastRead.end(), bytes);
        return lastRead.size();
    }
    void purge(Purge) override {}
    void flushInput() override
    {
        line_ = {};
        lineBeforeWrite_ = false;
    }
    bool deviceGone() const override { return gone_; }

private:
    FuzzInput& script_;
    std::span<const std::uint8_t> line_; // received, not yet read
    bool lineBeforeWrite_ = false;       // line_ was there before the latest write
    CommTimeouts timeouts_{};
    bool open_ = false;
    bool gone_ = false;
};
