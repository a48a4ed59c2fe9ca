#pragma once

#include "SerialPort.h"

#include <utility>

// A serial port that never opens and tells why as it was told: for the causes that a test run
// cannot bring about on a real port (no permission as root, ModemManager holding the port).
class RefusingPort final : public SerialPort {
public:
    explicit RefusingPort(OpenOutcome refusal) : refusal_(std::move(refusal)) {}

    OpenOutcome open(std::string_view) override { return refusal_; }
    void close() override {}
    bool isOpen() const override { return false; }
    CommTimeouts timeouts() const override { return {}; }
    void setTimeouts(const CommTimeouts&) override {}
    std::size_t write(const std::uint8_t*, std::size_t) override { return 0; }
    std::size_t read(std::uint8_t*, std::size_t) override { return 0; }
    void purge(Purge) override {}
    void flushInput() override {}
    bool deviceGone() const override { return false; }

private:
    OpenOutcome refusal_;
};
