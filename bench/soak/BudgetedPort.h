#pragma once

#include "SerialPort.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

// The tool's serial port, watched for the soak. Each read and write adds its time-out budget,
// the longest it may block by the port's time-outs, to a total that the stall monitor takes at
// every heartbeat: a stall is held against the link's worst case for exactly the calls made
// in it. Exchanges are counted apart from their retries, and requests that went out on the
// line. A write is a retry when, since the write before, no transmit purge began a
// resynchronisation and the link either read nothing or read again to drain an invalid reply.
class BudgetedPort final : public SerialPort {
public:
    explicit BudgetedPort(std::unique_ptr<SerialPort> port);

    // The budget of the calls since the last take, in microseconds. takeBudget() belongs to
    // the thread that uses the port, pendingBudget() to any.
    std::int64_t takeBudget() { return budget_.exchange(0); }
    std::int64_t pendingBudget() const { return budget_.load(); }
    std::size_t exchanges() const { return exchanges_; }
    std::size_t requests() const { return requests_; }

    OpenOutcome open(std::string_view name) override;
    void close() override;
    bool isOpen() const override;
    CommTimeouts timeouts() const override;
    void setTimeouts(const CommTimeouts& timeouts) override;
    std::size_t write(const std::uint8_t* bytes, std::size_t length) override;
    std::size_t read(std::uint8_t* bytes, std::size_t capacity) override;
    void purge(Purge what) override;
    void flushInput() override;
    bool deviceGone() const override;

private:
    // The port calls since the last write.
    struct SinceWrite {
        bool transmitPurge = false;
        int reads = 0;
        bool firstReadEmpty = false;
    };

    void spend(std::uint32_t multiplier, std::size_t count, std::uint32_t constant);

    std::unique_ptr<SerialPort> port_;
    std::atomic<std::int64_t> budget_{0};
    SinceWrite sinceWrite_;
    std::size_t exchanges_ = 0;
    std::size_t requests_ = 0;
};
