// The whole wire: the frame link on the system serial port, over a pseudo-terminal, against
// the device simulator.

#include "CountingAllocator.h"
#include "DeviceCommands.h"
#include "FrameLink.h"
#include "RecordingPort.h"
#include "SimulatedDevice.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>

namespace {

using namespace std::chrono_literals;
using Frames = std::vector<std::vector<std::uint8_t>>;

// Starts the simulator before each test and leaves the port closed, so a test can set the device
// up first and then call connect(). The link is declared after the device and is therefore
// destroyed before it, while the simulator object still exists.
class LinkOverPty : public testing::Test {
protected:
    LinkOverPty() : device(options()) { device.start(); }

    // Static because the constructor calls it to build the device, before the members exist.
    static sim::SimulatorOptions options()
    {
        sim::SimulatorOptions o;
        o.pacing = false;
        return o;
    }

    // A failed ASSERT here returns from connect() only; the test body goes on with a closed port.
    // The name is asked for at each call, so a restarted device is found again.
    void connect() { ASSERT_TRUE(link.openPort(device.portName())); }

    sim::SimulatedDevice device;
    FrameLink link{makeSystemSerialPort()};
};

// The link on a port that records its line operations, for what a pending resynchronisation
// leaves on the line; the plain one allocates nothing, and a record would.
class RecordedLinkOverPty : public LinkOverPty {
protected:
    // Hides the base version rather than overriding it: in these tests only the recorded link is
    // opened, and the inherited one stays closed.
    void connect() { ASSERT_TRUE(recorded.openPort(device.portName())); }

    // Declared before the link whose port writes to it, so that it is built first and outlives
    // that port.
    LineCalls calls;
    FrameLink recorded{std::make_unique<RecordingPort>(makeSystemSerialPort(), calls)};
};

TEST_F(LinkOverPty, ReadsVersionAndTheWholeSettingsBlock)
{
    device.setVersion({1, 10});
    connect();
    std::array<std::uint8_t, 2> version{};
    ASSERT_TRUE(
        link.exchangeFrame(ReadVersion, exchange::VersionAddress, exchange::VersionCount, version));
    EXPECT_EQ(version, (std::array<std::uint8_t, 2>{1, 10}));

    std::array<std::uint8_t, 25> block{};
    ASSERT_TRUE(link.exchangeFrame(ReadSettings, 1, 25, block));
    EXPECT_EQ(block, device.settings());
    // The last frame received is the read request itself, not the block that came back.
    ASSERT_EQ(device.receivedFrames().back().size(), 31u);
}

TEST_F(LinkOverPty, WritesReachTheDeviceExactly)
{
    connect();
    std::array<std::uint8_t, 25> block = device.settings();
    block[3] = 6;
    // Index 24 is the last of the 25 bytes, so a write cut short would show here.
    block[24] = 143;
    ASSERT_TRUE(link.exchangeFrame(WriteSettings, 1, 25, block));
    EXPECT_EQ(device.settings()[3], 6);
    EXPECT_EQ(device.settings()[24], 143);
    EXPECT_EQ(device.writesAccepted(), 1u);
}

TEST_F(RecordedLinkOverPty, SilentDeviceGetsTheSameFrameThreeTimesThenADrainBeforeTheNext)
{
    connect();
    device.setFault({sim::Fault::Kind::Silent});
    std::array<std::uint8_t, 10> live{};
    EXPECT_FALSE(recorded.exchangeFrame(ReadRam, 67, 10, live));
    EXPECT_EQ(recorded.lastError(), LinkError::NoReply);
    const Frames frames = device.receivedFrames();
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0], frames[1]);
    EXPECT_EQ(frames[0], frames[2]);
    EXPECT_EQ(live, (std::array<std::uint8_t, 10>{}));

    // With the fault gone, the next exchange succeeds at its first request: three frames before,
    // four after, so the drain itself sends no frame.
    device.setFault({});
    calls.clear();
    EXPECT_TRUE(recorded.exchangeFrame(ReadRam, 67, 10, live));
    EXPECT_TRUE(drainedBeforeRequest(calls));
    EXPECT_EQ(device.receivedFrames().size(), 4u);

    // The drain is owed once. The successful exchange above settled it, so this one goes straight
    // to its request.
    calls.clear();
    EXPECT_TRUE(recorded.exchangeFrame(ReadRam, 67, 10, live));
    EXPECT_FALSE(drainedBeforeRequest(calls));
}

// Each fault is tried twice: once for a single reply, which the second request makes good, then
// standing, which uses up all three requests. False on the first round, failedBefore is true from
// the second on, because each round ends with a failed exchange.
TEST_F(RecordedLinkOverPty, OneCorruptReplyIsAskedForAgainAndAStandingFaultFailsAfterThreeRequests)
{
    connect();
    using Kind = sim::Fault::Kind;
    bool failedBefore = false;
    std::array<std::uint8_t, 25> block{};
    for (const sim::Fault fault :
         {sim::Fault{Kind::BadCrc}, sim::Fault{Kind::Partial}, sim::Fault{Kind::Garbage},
          sim::Fault{Kind::Split, 60ms}, sim::Fault{Kind::Zeros}}) {
        block = {};
        device.setFaultOnce(fault);
        calls.clear();
        EXPECT_TRUE(recorded.exchangeFrame(ReadSettings, 1, 25, block)) << int(fault.kind);
        EXPECT_EQ(block, device.settings()) << int(fault.kind);
        // The standing fault before left the line to be drained before this request.
        EXPECT_EQ(drainedBeforeRequest(calls), failedBefore) << int(fault.kind);

        // Cleared again, or the settings read just above would hide whether the failing exchange
        // wrote to the caller's buffer.
        block = {};
        device.setFault(fault);
        const std::size_t before = device.receivedFrames().size();
        EXPECT_FALSE(recorded.exchangeFrame(ReadSettings, 1, 25, block)) << int(fault.kind);
        EXPECT_EQ(device.receivedFrames().size() - before, 3u) << int(fault.kind);
        EXPECT_EQ(block, (std::array<std::uint8_t, 25>{})) << int(fault.kind);
        device.setFault({});
        failedBefore = true;
    }
    // Covers the last fault in the list, whose drain no later round would check.
    calls.clear();
    EXPECT_TRUE(recorded.exchangeFrame(ReadSettings, 1, 25, block));
    EXPECT_TRUE(drainedBeforeRequest(calls));
}

TEST_F(LinkOverPty, SlowReplyWithinTheReadTimeIsAnAnswer)
{
    connect();
    device.setFaultOnce({sim::Fault::Kind::Slow, 150ms});
    std::array<std::uint8_t, 2> version{};
    EXPECT_TRUE(link.exchangeFrame(ReadVersion, 1, 1, version));
    // One request shows that the link waited out the 150 ms instead of asking again.
    EXPECT_EQ(device.receivedFrames().size(), 1u);
}

TEST_F(LinkOverPty, PulledCableClosesThePortAndLaterExchangesFailAtOnce)
{
    connect();
    device.stop();
    std::array<std::uint8_t, 10> live{};
    EXPECT_FALSE(link.exchangeFrame(ReadRam, 72, 10, live));
    // The exchange that meets the loss reports DeviceGone and closes the port itself; later ones
    // find it closed and report PortClosed.
    EXPECT_EQ(link.lastError(), LinkError::DeviceGone);
    EXPECT_FALSE(link.connected());

    device.start();
    // Nothing goes out, so nothing is waited for: no write, no read and no time-out (the
    // scripted port's record of calls shows it call by call).
    EXPECT_FALSE(link.exchangeFrame(ReadRam, 72, 10, live));
    EXPECT_EQ(link.lastError(), LinkError::PortClosed);
    EXPECT_EQ(device.bytesReceived(), 0u);

    // The device came back under a new name; connecting again works.
    connect();
    EXPECT_TRUE(link.exchangeFrame(ReadRam, 72, 10, live));
}

TEST_F(LinkOverPty, HeldPortCannotBeOpenedTwice)
{
    connect();
    FrameLink second{makeSystemSerialPort()};
    EXPECT_FALSE(second.openPort(device.portName()));
    std::array<std::uint8_t, 2> version{};
    // The refused second open must not disturb the link that holds the port.
    EXPECT_TRUE(link.exchangeFrame(ReadVersion, 1, 1, version));
}

TEST_F(LinkOverPty, ExchangesAllocateNothing)
{
    connect();
    std::array<std::uint8_t, 25> block{};
    std::array<std::uint8_t, 10> live{};
    ASSERT_TRUE(link.exchangeFrame(ReadSettings, 1, 25, block)); // warm-up
    const sim::Fault badCrc{sim::Fault::Kind::BadCrc};
    // Seven replies, used up in order: one each for the settings read and the live read, two for
    // the write (bad, then good), three bad ones for the read that fails. The last exchange comes
    // after the list has run out. Set before the count is taken, since building the list may
    // allocate.
    device.setFaultsInTurn({{}, {}, badCrc, {}, badCrc, badCrc, badCrc});
    // Everything this thread does from here to the last check is counted, so a step added in
    // between must not allocate either.
    const std::size_t before = allocationsOnThisThread();
    EXPECT_TRUE(link.exchangeFrame(ReadSettings, 1, 25, block));
    EXPECT_TRUE(link.exchangeFrame(ReadRam, 67, 10, live));
    EXPECT_TRUE(link.exchangeFrame(WriteSettings, 1, 25, block)); // asked twice, with a drain
    EXPECT_FALSE(link.exchangeFrame(ReadRam, 72, 10, live));
    EXPECT_TRUE(link.exchangeFrame(ReadRam, 72, 10, live)); // after the resynchronisation
    EXPECT_EQ(allocationsOnThisThread() - before, 0u);
}

} // namespace
