#pragma once

#include "FrameTestSupport.h"
#include "SimulatedDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

using namespace std::chrono_literals;

// A request as the tool sends it: 0xF3, command, address high and low, count, data, CRC-8.
Bytes requestFrame(std::uint8_t command, std::uint16_t address, const Bytes& data);

// What a reader of the line saw: the bytes of one burst and its timing.
struct Received {
    Bytes bytes;
    std::chrono::steady_clock::duration firstAfter{}; // from the start of the read
    std::chrono::steady_clock::duration span{};       // first byte to last
    std::chrono::steady_clock::duration longestGap{}; // between bytes, as they arrived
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
    // True when the line hangs up within the time.
    bool hangsUpWithin(std::chrono::milliseconds time);

private:
    int fd_ = -1;
};

// A runtime directory of the test's own, in XDG_RUNTIME_DIR while it lives, so that port
// registrations stay within the test; the programs it starts inherit it.
class ScratchRuntimeDirectory {
public:
    ScratchRuntimeDirectory();
    ~ScratchRuntimeDirectory();
    ScratchRuntimeDirectory(const ScratchRuntimeDirectory&) = delete;
    ScratchRuntimeDirectory& operator=(const ScratchRuntimeDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Where the registry keeps the entry of process pid.
    std::filesystem::path entry(pid_t pid) const
    {
        return path_ / "zelvo-sim" / std::to_string(pid);
    }

private:
    std::filesystem::path path_;
};

// Device time that moves only when the test says so.
class ManualClock {
public:
    sim::DeviceClock clock()
    {
        return [this] { return std::chrono::milliseconds(now_.load()); };
    }
    void set(std::chrono::milliseconds now) { now_ = now.count(); }

private:
    std::atomic<std::chrono::milliseconds::rep> now_{0};
};

// A simulator on manual time, replying at once, with the test's port open on its line.
class SimulatorTest : public ::testing::Test {
protected:
    explicit SimulatorTest(sim::LearningDurations learning = {}) : device(options(clock, learning))
    {
    }

    static sim::SimulatorOptions options(ManualClock& clock, sim::LearningDurations learning)
    {
        sim::SimulatorOptions options;
        options.clock = clock.clock();
        options.learning = learning;
        options.pacing = false;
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
