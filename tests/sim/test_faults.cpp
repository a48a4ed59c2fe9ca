/*
 * Makes the simulator misbehave in each way it offers and checks what then arrives on the line and
 * what state the device keeps. The parameterized cases arm a fault for one reply, collect the
 * bursts until the line falls silent, and then require a normal exchange. The fixture tests cover
 * standing faults, their order against one-shot ones, hanging up, exclusive claims and pacing.
 * Reply timing is real here, so time limits are lower bounds or generous waits.
 */
#include "SimTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/file.h>
#include <sys/ioctl.h>

namespace {

using sim::Fault;
using Kind = sim::Fault::Kind;

const Bytes VersionRequest = requestFrame(0x03, 1, {0});
const Bytes VersionReply = replyFrame(0x03, {2, 7});
const Bytes SettingsRequest = requestFrame(0x01, 1, Bytes(25, 0));

// Everything the line carries after a request, burst by burst as the tool's reads split it.
std::vector<Received> readAll(TestPort& port)
{
    std::vector<Received> bursts;
    // The first wait is longer so that a reply held back by 250 ms is still collected. After that,
    // 150 ms of silence ends the collection, which easily outlasts the 40 ms pause inside a split
    // reply.
    for (auto within = 500ms;; within = 150ms) {
        Received burst = port.read(within);
        if (burst.bytes.empty())
            return bursts;
        bursts.push_back(std::move(burst));
    }
}

// A CRC taken over a frame together with its own trailing CRC byte comes to zero, so the last byte
// need not be split off and compared. An empty reply counts as a failure.
bool crcHolds(const Bytes& bytes)
{
    return !bytes.empty() && Crc8(bytes.data(), std::uint32_t(bytes.size())) == 0;
}

// Pairs a fault with the check of the bursts it should cause. A failed ASSERT inside a check
// leaves only that check, so the test body still goes on to its follow-up exchange.
struct FaultCase {
    const char* name;
    Fault fault;
    std::function<void(const std::vector<Received>&)> check;

    // gtest finds this function through the argument's type and prints the case name instead of
    // the object's raw bytes.
    friend void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }
};

class FaultyReply : public SimulatorTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultyReply, ShapesTheNextReply)
{
    // The fault must be set before the request is sent, because the device may plan its reply as
    // soon as the request arrives.
    device.setFaultOnce(GetParam().fault);
    port->send(SettingsRequest);
    GetParam().check(readAll(*port));
    // The fault was for one reply only, and nothing of it is left on the line.
    EXPECT_EQ(port->exchange(VersionRequest), VersionReply);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultyReply,
    ::testing::Values(
        FaultCase{"None",
                  {},
                  [](const auto& bursts) {
                      ASSERT_EQ(bursts.size(), 1u);
                      // Two header bytes, 25 settings bytes and the CRC make 28.
                      EXPECT_EQ(bursts[0].bytes.size(), 28u);
                      EXPECT_TRUE(crcHolds(bursts[0].bytes));
                  }},
        FaultCase{
            "Silent", {Kind::Silent}, [](const auto& bursts) { EXPECT_TRUE(bursts.empty()); }},
        FaultCase{"BadCrc",
                  {Kind::BadCrc},
                  [](const auto& bursts) {
                      ASSERT_EQ(bursts.size(), 1u);
                      const Bytes& reply = bursts[0].bytes;
                      ASSERT_EQ(reply.size(), 28u);
                      EXPECT_FALSE(crcHolds(reply));
                      EXPECT_EQ((Bytes{reply[0], reply[1]}), (Bytes{0xF3, 0x01}));
                  }},
        FaultCase{"Slow",
                  {Kind::Slow, 250ms},
                  [](const auto& bursts) {
                      ASSERT_EQ(bursts.size(), 1u);
                      EXPECT_GE(bursts[0].firstAfter, 250ms);
                      EXPECT_TRUE(crcHolds(bursts[0].bytes));
                  }},
        FaultCase{"Split",
                  {Kind::Split, 40ms},
                  [](const auto& bursts) {
                      ASSERT_EQ(bursts.size(), 2u) << "the tool's read ends in the pause";
                      // Half of the 28 bytes. The CRC arrives in the second burst, so only the
                      // joined bytes can pass the check below.
                      EXPECT_EQ(bursts[0].bytes.size(), 14u);
                      Bytes whole = bursts[0].bytes;
                      whole.insert(whole.end(), bursts[1].bytes.begin(), bursts[1].bytes.end());
                      EXPECT_TRUE(crcHolds(whole));
                  }},
        FaultCase{
            "Partial",
            {Kind::Partial},
            [](const auto& bursts) {
                ASSERT_EQ(bursts.size(), 1u);
                EXPECT_EQ(bursts[0].bytes.size(), 14u);
                EXPECT_EQ((Bytes{bursts[0].bytes[0], bursts[0].bytes[1]}), (Bytes{0xF3, 0x01}));
            }},
        FaultCase{"Garbage",
                  {Kind::Garbage},
                  [](const auto& bursts) {
                      ASSERT_EQ(bursts.size(), 1u);
                      const Bytes& bytes = bursts[0].bytes;
                      // Must stop the check on failure: with fewer than 28 bytes, end() - 28 below
                      // would point before the start of the buffer.
                      ASSERT_GT(bytes.size(), 28u);
                      EXPECT_FALSE(crcHolds(bytes)) << "the tool sees a bad reply";
                      EXPECT_TRUE(crcHolds(Bytes(bytes.end() - 28, bytes.end())))
                          << "the reply itself follows the noise";
                  }},
        FaultCase{"Zeros",
                  {Kind::Zeros},
                  [](const auto& bursts) {
                      ASSERT_EQ(bursts.size(), 1u);
                      EXPECT_EQ(bursts[0].bytes, Bytes(28, 0x00));
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// The slow reply goes out after its delay and no later, so a delay under the tool's 350 ms read
// is answered in time.
TEST(ReplyPlan, SlowReplyLeavesWholeAfterTheDeviceLatencyAndItsDelay)
{
    // The plan is computed without sending anything, so the 3 ms of latency plus the 250 ms of
    // delay can be compared exactly instead of with a tolerance.
    const std::vector<sim::Burst> plan = sim::planReply(VersionReply, {Kind::Slow, 250ms}, 3ms);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].after, 253ms);
    EXPECT_EQ(plan[0].bytes, VersionReply);
}

using Faults = SimulatorTest;

TEST_F(Faults, StandingFaultHoldsUntilSwitchedOff)
{
    device.setFault({Kind::Silent});
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_TRUE(port->exchange(VersionRequest).empty()) << "attempt " << attempt;
    // The silent exchanges say nothing about what the device has read, so its frame count is
    // awaited before the list is compared. Silence affects the reply only; the requests are still
    // recorded.
    ASSERT_TRUE(device.waitForFrames(3, 60s));
    EXPECT_EQ(device.receivedFrames(), std::vector<Bytes>(3, VersionRequest));
    device.setFault({});
    EXPECT_EQ(port->exchange(VersionRequest), VersionReply);
}

TEST_F(Faults, OneShotFaultGivesWayToTheStandingOne)
{
    device.setFault({Kind::Partial});
    device.setFaultOnce({Kind::Silent});
    EXPECT_TRUE(port->exchange(VersionRequest).empty());
    // The first reply used up the one-shot fault. Partial then sends half of the five bytes,
    // rounded down: the two header bytes.
    EXPECT_EQ(port->exchange(VersionRequest),
              Bytes(VersionReply.begin(), VersionReply.begin() + 2));
}

struct Unheard {
    const char* name;
    Bytes request;
    std::size_t replyLength; // of the device's reply to it
};

TEST_F(Faults, ZerosAreAsLongAsEachReplyWhileTheDeviceHearsNothing)
{
    const Unheard requests[] = {
        {"live read at 67", requestFrame(0x00, 67, Bytes(10, 0)), 13},
        {"live read at 72", requestFrame(0x00, 72, Bytes(10, 0)), 13},
        {"status read", requestFrame(0x00, 100, Bytes(2, 0)), 5},
        {"settings read", SettingsRequest, 28},
        {"version query", VersionRequest, 5},
        {"settings write", requestFrame(0x04, 1, Bytes(25, 0x11)), 3},
        {"mixture write", requestFrame(0x04, 3, {0x11}), 3},
        {"reset", requestFrame(0x0D, 1, {0}), 3},
        {"lambda/RPM learning", requestFrame(0x0D, 1, {1}), 3},
        {"MAP learning", requestFrame(0x0D, 1, {2}), 3},
    };
    // Both learnt bits are set beforehand because a reset clears them. Starting without them, a
    // reset that was carried out after all could go unnoticed.
    sim::SettingsBlock learnt = sim::FactorySettings;
    learnt[0] = 0x03;
    device.setSettings(learnt);
    device.setFault({Kind::Zeros});
    for (const Unheard& r : requests)
        EXPECT_EQ(port->exchange(r.request), Bytes(r.replyLength, 0x00)) << r.name;
    EXPECT_EQ(device.settings(), learnt) << "nothing written, nothing reset";
    EXPECT_EQ(device.writesAccepted(), 0u);
    // RAM address 100 holds the learning status, which is nonzero while a procedure runs.
    EXPECT_EQ(device.ram()[100], 0) << "no procedure started";
    EXPECT_EQ(device.receivedFrames().size(), std::size(requests)) << "the line carried them";
}

TEST_F(Faults, HangUpClosesTheLineAndComingBackOpensANewOne)
{
    // The name has to be taken before the stop, which empties it.
    const std::string before = device.portName();
    device.stop();
    EXPECT_TRUE(port->hungUp());
    EXPECT_TRUE(device.portName().empty());

    device.start();
    const std::string after = device.portName();
    EXPECT_NE(after, before) << "the old line is still held open by the test";
    // Only here does the test let go of the old line. Had it done so before the restart, the
    // system could have given the same port number out again.
    port.emplace(after);
    EXPECT_EQ(port->exchange(VersionRequest), VersionReply);
}

// A stop that waited for the reply would hold the test until its time-out.
TEST_F(Faults, HangUpCutsShortAReplyStillWaiting)
{
    device.setFault({Kind::Slow, 24h});
    port->send(VersionRequest);
    // Without this wait the stop could come before the request was read, and there would be no
    // pending reply to cut short.
    ASSERT_TRUE(device.waitForFrames(1, 60s));
    device.stop();
    EXPECT_TRUE(port->hungUp());
}

TEST_F(Faults, PortCanBeClaimedExclusivelyBesideTheSimulatorsOwnOpen)
{
    // LOCK_NB turns a conflicting lock into an immediate failure instead of a hang.
    EXPECT_EQ(::flock(port->fd(), LOCK_EX | LOCK_NB), 0);
    // TIOCEXCL refuses further opens but leaves existing descriptors working, so the exchange
    // below must still succeed.
    EXPECT_EQ(::ioctl(port->fd(), TIOCEXCL), 0);
    EXPECT_EQ(port->exchange(VersionRequest), VersionReply);
    ::ioctl(port->fd(), TIOCNXCL);
}

// The longest reply the tool reads: 94 RAM bytes in 97 bytes on the line.
// Each byte has its own deadline from the reply's start, so the reply keeps the line's pace
// however late the simulator wakes; the generous quiet gap keeps a busy test machine from
// splitting what the simulator sent as one.
TEST_F(Faults, PacedReplyTakesTheWireTime)
{
    const Bytes request = requestFrame(0x00, 0, Bytes(94, 0));
    device.setPacing(true);
    port->send(request);
    const Received paced = port->read(500ms, 200ms);
    ASSERT_EQ(paced.bytes.size(), 97u);
    EXPECT_TRUE(crcHolds(paced.bytes));
    // There are 96 gaps between 97 bytes. 96 * 520 us is 49.92 ms, and taking a tenth off leaves a
    // floor of about 44.9 ms.
    EXPECT_GE(paced.span, 96 * 520us * 9 / 10);

    device.setPacing(false);
    port->send(request);
    const Received unpaced = port->read(500ms, 200ms);
    ASSERT_EQ(unpaced.bytes.size(), 97u);
    // Compared with the paced span instead of a fixed limit, so that a slow machine has room.
    EXPECT_LT(unpaced.span, paced.span);
}

} // namespace
