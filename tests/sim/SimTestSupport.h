#pragma once

#include "Crc8.h"
#include "ManualClock.h"
#include "ScratchRuntimeDirectory.h"
#include "SimulatedDevice.h"
#include "TestFrames.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

using namespace std::chrono_literals;

// What a reader of the line saw: the bytes of one burst and its timing.
struct Received {
    Bytes bytes;
    std::chrono::steady_clock::duration firstAfter{}; // from the start of the read
    std::chrono::steady_clock::duration span{};       // first byte to last
};

// The tool's end of the simulator's line: the slave opened raw, as the tool opens it.
class TestPort {
public:
    explicit TestPort(const std::string& portName);
    ~TestPort();
    TestPort(const TestPort&) = delete;
    TestPort& operator=(const TestPort&) = delete;

    int fd() const { return fd_; }
    void send(const Bytes& bytes);
    // Reads as the tool frames a reply: waits up to firstWithin for a byte, then takes bytes
    // until the line has been quiet for quietGap or 100 bytes arrived. Empty when nothing came.
    Received read(std::chrono::milliseconds firstWithin = 350ms,
                  std::chrono::milliseconds quietGap = 20ms);
    // send, then read with the tool's timing.
    Bytes exchange(const Bytes& request);
    // True when the line has hung up; looks without waiting, since the simulator hangs up
    // before its stop returns.
    bool hungUp() const;

private:
    int fd_ = -1;
};

// A simulator on manual time, replying at once, with the test's port open on its line.
class SimulatorTest : public ::testing::Test {
protected:
    explicit SimulatorTest(sim::LearningDurations learning = {}) : device(options(clock, learning))
    {
    }

    static sim::SimulatorOptions options(ManualClock& clock, sim::LearningDurations learning)
    {
        sim::SimulatorOptions options = clock.simulator();
        options.learning = learning;
        return options;
    }

    void SetUp() override
    {
        device.start();
        port.emplace(device.portName());
    }

    ManualClock clock;
    sim::SimulatedDevice device;
    std::optional<TestPort> port;
};
