#pragma once

#include "LineCalls.h"
#include "SerialPort.h"

#include <functional>
#include <memory>
#include <utility>

// A serial port that records the link's line operations on it, named as the scripted port
// names them, and passes each to the port it wraps.
class RecordingPort final : public SerialPort {
public:
    std::function<void()> afterRead; // runs after every read

    RecordingPort(std::unique_ptr<SerialPort> port, LineCalls& calls)
        : port_(std::move(port)), calls_(calls)
    {
    }

    OpenOutcome open(std::string_view name) override { return port_->open(name); }
    void close() override { port_->close(); }
    bool isOpen() const override { return port_->isOpen(); }
    CommTimeouts timeouts() const override { return port_->timeouts(); }
    void setTimeouts(const CommTimeouts& timeouts) override { port_->setTimeouts(timeouts); }

    std::size_t write(const std::uint8_t* bytes, std::size_t length) override
    {
        calls_.push_back("write");
        return port_->write(bytes, length);
    }
    std::size_t read(std::uint8_t* bytes, std::size_t capacity) override
    {
        calls_.push_back("read");
        const std::size_t got = port_->read(bytes, capacity);
        if (afterRead)
            afterRead();
        return got;
    }
    void purge(Purge what) override
    {
        calls_.push_back(what == Purge::TransmitAbort ? "purge tx" : "purge rx");
        port_->purge(what);
    }
    void flushInput() override
    {
        calls_.push_back("flush");
        port_->flushInput();
    }
    bool deviceGone() const override { return port_->deviceGone(); }

private:
    std::unique_ptr<SerialPort> port_;
    LineCalls& calls_;
};
