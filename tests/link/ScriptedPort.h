#pragma once

#include "LineCalls.h"
#include "SerialPort.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// An in-memory serial port that plays scripted replies and records every call, so tests see
// exactly what the link did on the line and in which order.
class ScriptedPort final : public SerialPort {
public:
    struct Log {
        LineCalls calls; // and "open NAME", "close"
        std::vector<std::vector<std::uint8_t>> writes;
        std::vector<CommTimeouts> readTimeouts; // in force at each read
        CommTimeouts timeoutsAtClose{};
    };

    // Each read returns the next scripted chunk; an empty chunk or an empty script is a read
    // that times out with nothing.
    std::deque<std::vector<std::uint8_t>> replies;
    bool refuseOpen = false;
    int goneAfterCalls = -1;      // the device vanishes once this many reads and writes have run
    std::function<void()> onRead; // runs in every read, as if while the read waits
    CommTimeouts initialTimeouts{7, 7, 7, 7, 7};

    explicit ScriptedPort(Log& log) : log_(log) { timeouts_ = initialTimeouts; }

    OpenOutcome open(std::string_view name) override
    {
        log_.calls.push_back("open " + std::string(name));
        if (refuseOpen)
            return OpenOutcome::failed(OpenOutcome::Cause::NoSuchPort);
        open_ = true;
        gone_ = false;
        return {};
    }
    void close() override
    {
        log_.calls.push_back("close");
        log_.timeoutsAtClose = timeouts_;
        open_ = false;
    }
    bool isOpen() const override { return open_; }
    CommTimeouts timeouts() const override { return timeouts_; }
    void setTimeouts(const CommTimeouts& t) override { timeouts_ = t; }

    std::size_t write(const std::uint8_t* bytes, std::size_t length) override
    {
        log_.calls.push_back("write");
        log_.writes.emplace_back(bytes, bytes + length);
        countCall();
        return gone_ ? 0 : length;
    }
    std::size_t read(std::uint8_t* bytes, std::size_t capacity) override
    {
        log_.calls.push_back("read");
        log_.readTimeouts.push_back(timeouts_);
        countCall();
        if (onRead)
            onRead();
        if (replies.empty())
            return 0;
        std::vector<std::uint8_t> chunk = std::move(replies.front());
        replies.pop_front();
        const std::size_t n = std::min(chunk.size(), capacity);
        std::copy_n(chunk.begin(), n, bytes);
        return n;
    }
    void purge(Purge what) override
    {
        log_.calls.push_back(what == Purge::TransmitAbort ? "purge tx" : "purge rx");
    }
    void flushInput() override { log_.calls.push_back("flush"); }
    bool deviceGone() const override { return gone_; }

private:
    void countCall()
    {
        if (goneAfterCalls > 0 && --goneAfterCalls == 0)
            gone_ = true;
    }

    Log& log_;
    CommTimeouts timeouts_{};
    bool open_ = false;
    bool gone_ = false;
};
