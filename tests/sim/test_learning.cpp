/*
 * Runs the learning procedures through the serial protocol and follows their status and the learnt
 * bits in the first settings byte. The helpers set the manual clock and then ask the device, so
 * simulated hours pass without waiting and a checkpoint can sit one millisecond before a change.
 * Times given to the clock are absolute, and each test moves it forward or leaves it in place.
 */
#include "SimTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Short procedures on manual time: lambda/RPM learning takes 3 s, MAP learning 6 s.
class Learning : public SimulatorTest {
protected:
    Learning() : SimulatorTest({3s, 6s}) {}

    // An ASSERT needs a void function and ends only this helper; the calling test goes on after a
    // failure.
    void program(std::uint8_t procedure)
    {
        ASSERT_EQ(port->exchange(requestFrame(0x0D, 1, {procedure})), replyFrame(0x0D, {}));
    }
    std::uint8_t statusAt(std::chrono::milliseconds t)
    {
        clock.set(t);
        const Bytes reply = port->exchange(requestFrame(0x00, 100, {0, 0}));
        // Two status bytes come in a reply of five, and the first of them is the status. 0xEE
        // stands for a missing or malformed reply and matches no value expected here.
        return reply.size() == 5 ? reply[2] : 0xEE;
    }
    std::uint8_t featureByte()
    {
        const Bytes reply = port->exchange(requestFrame(0x01, 1, {0}));
        return reply.size() == 4 ? reply[2] : 0xEE;
    }
    void setFeatureByte(std::uint8_t value)
    {
        ASSERT_EQ(port->exchange(requestFrame(0x04, 1, {value})), replyFrame(0x04, {}));
    }
};

struct Checkpoint {
    std::chrono::milliseconds sinceStart;
    std::uint8_t status;
};

struct ProcedureCase {
    const char* name;
    std::uint8_t procedure;
    std::vector<Checkpoint> checkpoints;
    std::uint8_t learntBit;

    friend void PrintTo(const ProcedureCase& c, std::ostream* out) { *out << c.name; }
};

class LearningRun : public Learning, public ::testing::WithParamInterface<ProcedureCase> {};

TEST_P(LearningRun, ReportsStatusWhileRunningAndSetsItsFeatureBitOnCompletion)
{
    const ProcedureCase& c = GetParam();
    // Starting away from zero shows that progress counts from the start command, not from the
    // clock's origin.
    const auto start = 40s;
    setFeatureByte(0x30); // two switches on, nothing learnt
    clock.set(start);
    program(c.procedure);
    for (const Checkpoint& point : c.checkpoints) {
        EXPECT_EQ(statusAt(start + point.sinceStart), point.status)
            << "at " << point.sinceStart.count() << " ms";
        // The | binds tighter than the ?:, so a finished run expects 0x30 | learntBit, 0x32 for
        // lambda/RPM, and a running one plain 0x30.
        EXPECT_EQ(featureByte(), point.status != 0 ? 0x30 : 0x30 | c.learntBit)
            << "at " << point.sinceStart.count() << " ms";
    }
    EXPECT_EQ(statusAt(start + 1h), 0x00);
    EXPECT_EQ(featureByte(), 0x30 | c.learntBit);
}

INSTANTIATE_TEST_SUITE_P(
    Procedures, LearningRun,
    ::testing::Values(
        ProcedureCase{"LambdaRpm", 1, {{0ms, 0x40}, {2999ms, 0x40}, {3000ms, 0x00}}, 0x02},
        // The middle third asks for the A/C and the gearbox in Drive.
        ProcedureCase{"Map",
                      2,
                      {{0ms, 0x01},
                       {1999ms, 0x01},
                       {2000ms, 0x03},
                       {3999ms, 0x03},
                       {4000ms, 0x01},
                       {5999ms, 0x01},
                       {6000ms, 0x00}},
                      0x01}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Learning, ResetStopsTheRunningProcedureAndClearsBothLearntBits)
{
    // Both learnt bits and all four upper bits are set; the reset may clear only the lower two,
    // which leaves 0xF0.
    setFeatureByte(0xF3);
    program(2);
    EXPECT_EQ(statusAt(2500ms), 0x03);
    program(0);
    EXPECT_EQ(statusAt(2500ms), 0x00);
    EXPECT_EQ(featureByte(), 0xF0) << "switches kept";
    EXPECT_EQ(statusAt(1h), 0x00);
    EXPECT_EQ(featureByte(), 0xF0) << "a stopped run earns nothing";
}

TEST_F(Learning, AnotherProcedureReplacesTheRunningOne)
{
    program(1);
    EXPECT_EQ(statusAt(2s), 0x40);
    program(2);
    EXPECT_EQ(statusAt(2s), 0x01);
    // The second procedure starts afresh at 2 s, so its 6 s end at 8 s, and 7999 ms is still
    // inside. Only its own bit is earned, since the first run never finished.
    EXPECT_EQ(statusAt(7999ms), 0x01);
    EXPECT_EQ(statusAt(8s), 0x00);
    EXPECT_EQ(featureByte(), 0x01);
}

TEST_F(Learning, LearntBitsCanBeWrittenOverOnceBooked)
{
    program(1);
    EXPECT_EQ(statusAt(1h), 0x00);
    EXPECT_EQ(featureByte(), 0x02);
    // The bit was already booked by the read above. Writing zero must stick, without the finished
    // run setting the bit again.
    setFeatureByte(0x00);
    EXPECT_EQ(featureByte(), 0x00);
    EXPECT_EQ(device.settings()[0], 0x00);
}

} // namespace
