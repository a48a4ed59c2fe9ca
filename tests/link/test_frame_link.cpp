// The exchange's sequence of line operations, retries, drains, resynchronisation and buffer
// rules, against a scripted port.

#include "DeviceCommands.h"
#include "FrameLink.h"
#include "ScriptedPort.h"
#include "TestFrames.h"

#include <gtest/gtest.h>

namespace {

using Calls = LineCalls;

// Runs FrameLink against an in-memory port and judges it by what reached the line. A test queues
// reply chunks on the port, calls exchangeFrame, then compares the logged calls, written frames
// and read timeouts with the exact sequence expected. Each read takes one chunk, drains included,
// so a script needs an entry for a drain read as well as for each reply. After a failed exchange
// the tests also look at the next one, which shows whether a resynchronisation was left pending.
class FrameLinkTest : public testing::Test {
protected:
    FrameLinkTest()
    {
        auto owned = std::make_unique<ScriptedPort>(log);
        // Taken before the move, because the link owns the port from then on.
        port = owned.get();
        link = std::make_unique<FrameLink>(std::move(owned));
    }

    void open()
    {
        ASSERT_TRUE(link->openPort("ttyUSB0"));
        // Drops the "open" and "flush" entries that opening leaves, so a test's expected sequence
        // starts with its first exchange.
        log.calls.clear();
        log.writes.clear();
        log.readTimeouts.clear();
    }

    // Whether the next exchange reads the line before its request goes out. Either way it is
    // answered: after a drain by the second reply, without one by the first.
    bool nextExchangeDrainsFirst()
    {
        log.calls.clear();
        port->replies = {replyFrame(ReadVersion, {2, 7}), replyFrame(ReadVersion, {2, 7})};
        // ReadVersion is asked with a count of 1 but answered with two bytes, major and minor, so
        // the buffer needs room for two.
        Bytes version(2);
        EXPECT_TRUE(link->exchangeFrame(ReadVersion, 1, 1, version));
        // Without a drain the second reply is still queued and would answer a later exchange.
        port->replies.clear();
        return drainedBeforeRequest(log.calls);
    }

    // Declared before the link so that it is destroyed after it: the port inside the link holds a
    // reference to this log.
    ScriptedPort::Log log;
    // Not owned; valid as long as the link lives.
    ScriptedPort* port = nullptr;
    std::unique_ptr<FrameLink> link;
};

TEST_F(FrameLinkTest, ClosedPortFailsAtOnceAndSendsNothing)
{
    Bytes data{1, 2};
    EXPECT_FALSE(link->exchangeFrame(ReadVersion, 1, 1, data));
    EXPECT_EQ(link->lastError(), LinkError::PortClosed);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(data, (Bytes{1, 2}));
    open();
    // An exchange refused on a closed port sent nothing, so it leaves no resynchronisation behind.
    EXPECT_FALSE(nextExchangeDrainsFirst());
}

TEST_F(FrameLinkTest, NoReplySendsTheIdenticalFrameThreeTimesThenResynchronises)
{
    open();
    Bytes data{0x55, 0x66};
    EXPECT_FALSE(link->exchangeFrame(ReadVersion, 1, 1, data));
    EXPECT_EQ(link->lastError(), LinkError::NoReply);
    // The script is empty, so each read times out with nothing. Silence brings neither a drain
    // between the attempts nor a transmit purge after the last; the drain is left to the next
    // exchange.
    EXPECT_EQ(log.calls, (Calls{"flush", "write", "read", "flush", "write", "read", "flush",
                                "write", "read"}));
    ASSERT_EQ(log.writes.size(), 3u);
    EXPECT_EQ(log.writes[0], log.writes[1]);
    EXPECT_EQ(log.writes[0], log.writes[2]);
    EXPECT_EQ(data, (Bytes{0x55, 0x66}));

    log.calls.clear();
    // The empty chunk is for the drain read, the reply for the request after it.
    port->replies = {{}, replyFrame(ReadVersion, {2, 7})};
    Bytes version(2);
    EXPECT_TRUE(link->exchangeFrame(ReadVersion, 1, 1, version));
    // Transmit purge and the drain read come first; the drain's empty read is not an attempt.
    EXPECT_EQ(log.calls, (Calls{"purge tx", "read", "flush", "write", "read"}));
    EXPECT_EQ(version, (Bytes{2, 7}));
    EXPECT_FALSE(nextExchangeDrainsFirst());
}

TEST_F(FrameLinkTest, GoodReplySendsTheNextRequestAtOnce)
{
    open();
    port->replies = {replyFrame(ReadRam, {1}), replyFrame(ReadRam, {2})};
    Bytes data(1);
    ASSERT_TRUE(link->exchangeFrame(ReadRam, 72, 1, data));
    ASSERT_TRUE(link->exchangeFrame(ReadRam, 72, 1, data));
    EXPECT_EQ(log.calls, (Calls{"flush", "write", "read", "flush", "write", "read"}));
    EXPECT_EQ(data, Bytes{2});
}

TEST_F(FrameLinkTest, ReplyOnSecondAttemptStopsTheAttempts)
{
    open();
    port->replies = {{}, replyFrame(ReadRam, {9})};
    Bytes data(1);
    EXPECT_TRUE(link->exchangeFrame(ReadRam, 72, 1, data));
    // A silent attempt is followed straight by the next request. Compare the invalid reply below,
    // which costs an extra read for the drain.
    EXPECT_EQ(log.calls, (Calls{"flush", "write", "read", "flush", "write", "read"}));
    EXPECT_EQ(data, Bytes{9});
}

TEST_F(FrameLinkTest, InvalidReplyIsDrainedUntilQuietThenTheRequestGoesOutAgain)
{
    open();
    Bytes spoilt = replyFrame(ReadSettings, {1, 2, 3});
    // Flipping one bit of the CRC leaves header and length right, so the checksum alone makes the
    // reply invalid.
    spoilt.back() ^= 0x01;
    port->replies = {spoilt, {}, replyFrame(ReadSettings, {4, 5, 6})};
    Bytes data{9, 9, 9};
    EXPECT_TRUE(link->exchangeFrame(ReadSettings, 1, 3, data));
    EXPECT_EQ(data, (Bytes{4, 5, 6}));
    EXPECT_EQ(log.calls, (Calls{"flush", "write", "read", "read", "flush", "write", "read"}));
    EXPECT_EQ(log.writes.at(0), log.writes.at(1));
    // The fields are the quiet gap, read time per byte and constant, then write time per byte and
    // constant. A drain drops the per-byte share and puts its own limit in place of the read
    // constant.
    const CommTimeouts reply{20, 3, 50, 2, 50};
    const CommTimeouts drain{20, 0, 100, 2, 50}; // 20 ms of quiet, 100 ms at most
    EXPECT_EQ(log.readTimeouts, (std::vector<CommTimeouts>{reply, drain, reply}));
    // The drain's timeouts must not stay in force, or the next reply would be awaited with them.
    EXPECT_EQ(port->timeouts(), reply);
    EXPECT_FALSE(nextExchangeDrainsFirst());
}

// Every wait and the number of requests come from the timing the link was given.
TEST(FrameLinkTiming, AGivenTimingSetsTheWaitsAndTheAttempts)
{
    ScriptedPort::Log log;
    // All the values differ, so a wait taken from the wrong field shows up in the timeouts below.
    const LinkTiming timing{.attempts = 2,
                            .quietGap = 5,
                            .readPerByte = 0,
                            .readConstant = 60,
                            .writePerByte = 1,
                            .writeConstant = 30,
                            .drainLimit = 40};
    auto port = std::make_unique<ScriptedPort>(log);
    Bytes spoilt = replyFrame(ReadSettings, {1, 2, 3});
    spoilt.back() ^= 0x01;
    // Read in turn by the first attempt, its drain and the second attempt, which gets no reply and
    // is the last.
    port->replies = {spoilt, {}, {}};
    FrameLink link(std::move(port), timing);
    ASSERT_TRUE(link.openPort("ttyUSB0"));
    Bytes data{9, 9, 9};
    EXPECT_FALSE(link.exchangeFrame(ReadSettings, 1, 3, data));
    EXPECT_EQ(log.writes.size(), 2u);
    const CommTimeouts reply{5, 0, 60, 1, 30};
    const CommTimeouts drain{5, 0, 40, 1, 30};
    EXPECT_EQ(log.readTimeouts, (std::vector<CommTimeouts>{reply, drain, reply}));
}

TEST_F(FrameLinkTest, ThreeInvalidRepliesFailWithATransmitPurgeAndLeaveTheBufferUntouched)
{
    open();
    Bytes badCrc = replyFrame(ReadSettings, {1, 2, 3});
    badCrc.back() ^= 0x01;
    // Three different faults with a drain's empty read after each of the first two: a wrong CRC, a
    // reply with a good CRC but one payload byte instead of three, and seven zero bytes.
    port->replies = {badCrc, {}, replyFrame(ReadSettings, {1}), {}, Bytes(7, 0x00)};
    Bytes data{9, 9, 9};
    EXPECT_FALSE(link->exchangeFrame(ReadSettings, 1, 3, data));
    // The last reply's fault: zeros, whose CRC would check.
    EXPECT_EQ(link->lastError(), LinkError::ZeroBurst);
    // The third invalid reply is not drained within this exchange. It ends with the transmit
    // purge, and the drain falls to the next exchange.
    EXPECT_EQ(log.calls, (Calls{"flush", "write", "read", "read", "flush", "write", "read", "read",
                                "flush", "write", "read", "purge tx"}));
    EXPECT_EQ(data, (Bytes{9, 9, 9}));
    EXPECT_TRUE(nextExchangeDrainsFirst());
}

TEST_F(FrameLinkTest, StopRequestedBeforeAnExchangeSendsNothingUntilCleared)
{
    open();
    link->requestStop();
    Bytes data{7, 7};
    EXPECT_FALSE(link->exchangeFrame(ReadVersion, 1, 1, data));
    EXPECT_EQ(link->lastError(), LinkError::Stopped);
    EXPECT_FALSE(link->exchangeFrame(ReadVersion, 1, 1, data)); // the stop stands
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(data, (Bytes{7, 7}));

    // Nothing went out, so nothing is drained.
    link->clearStop();
    // A single reply is enough to prove the point: a drain would use it up and leave the request
    // unanswered.
    port->replies = {replyFrame(ReadVersion, {2, 7})};
    EXPECT_TRUE(link->exchangeFrame(ReadVersion, 1, 1, data));
    EXPECT_EQ(log.calls, (Calls{"flush", "write", "read"}));
}

TEST_F(FrameLinkTest, StopDuringAnAttemptEndsTheExchangeBeforeTheNextDrainOrRequest)
{
    Bytes badCrc = replyFrame(ReadRam, {1, 2});
    badCrc.back() ^= 0x01;
    struct Case {
        const char* name;
        Bytes reply; // to the one request that goes out
        bool answered;
    };
    const Case cases[] = {
        {"no reply", {}, false},
        {"invalid reply", badCrc, false},
        {"answer", replyFrame(ReadRam, {3, 4}), true}, // taken: the stop is for what follows
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.calls.clear();
        port->replies = {c.reply};
        // The stop arrives while the first attempt is reading, before its outcome is known.
        port->onRead = [this] { link->requestStop(); };
        Bytes data{9, 9};
        EXPECT_EQ(link->exchangeFrame(ReadRam, 72, 2, data), c.answered);
        // The same three calls in every case: no second request after silence and no drain after
        // the invalid reply.
        EXPECT_EQ(log.calls, (Calls{"flush", "write", "read"}));
        EXPECT_EQ(data, (c.answered ? Bytes{3, 4} : Bytes{9, 9}));
        EXPECT_EQ(link->lastError(), c.answered ? LinkError::None : LinkError::Stopped);

        // Once cleared, the next exchange drains what the stopped one may still be answered with.
        port->onRead = nullptr;
        // Needed after the answered case too: that exchange succeeded, but the stop it received
        // would still refuse the next one.
        link->clearStop();
        log.calls.clear();
        port->replies = c.answered ? std::deque<Bytes>{replyFrame(ReadRam, {5, 6})}
                                   : std::deque<Bytes>{{}, replyFrame(ReadRam, {5, 6})};
        EXPECT_TRUE(link->exchangeFrame(ReadRam, 72, 2, data));
        EXPECT_EQ(data, (Bytes{5, 6}));
        const Calls next = c.answered ? Calls{"flush", "write", "read"}
                                      : Calls{"purge tx", "read", "flush", "write", "read"};
        EXPECT_EQ(log.calls, next);
    }
}

TEST_F(FrameLinkTest, StopDuringTheResynchronisingDrainSendsNothing)
{
    open();
    Bytes data(1);
    EXPECT_FALSE(link->exchangeFrame(ReadRam, 72, 1, data)); // no reply: resync pending
    log.calls.clear();
    port->onRead = [this] { link->requestStop(); };
    EXPECT_FALSE(link->exchangeFrame(ReadRam, 72, 1, data));
    EXPECT_EQ(link->lastError(), LinkError::Stopped);
    // The stop is noticed between the drain and the request, so the pending request never goes
    // out.
    EXPECT_EQ(log.calls, (Calls{"purge tx", "read"}));

    port->onRead = nullptr;
    link->clearStop();
    // The interrupted drain does not count as done; the resynchronisation stays pending although
    // its read has already run.
    EXPECT_TRUE(nextExchangeDrainsFirst());
}

TEST_F(FrameLinkTest, TwentyEightByteReplyFillsTwentyFiveBytes)
{
    open();
    // Two header bytes, 25 of payload and the CRC make 28. The payload runs from 100 to 124
    // without repeats, so a shifted or misplaced byte would show.
    Bytes settings(25);
    for (std::size_t i = 0; i < settings.size(); ++i)
        settings[i] = static_cast<std::uint8_t>(100 + i);
    port->replies = {replyFrame(ReadSettings, settings)};
    Bytes block(25);
    ASSERT_TRUE(link->exchangeFrame(ReadSettings, 1, 25, block));
    EXPECT_EQ(block, settings);
}

TEST_F(FrameLinkTest, RequestThatCannotBeJudgedOrDoesNotFitSendsNothing)
{
    struct Case {
        std::uint8_t command;
        std::uint8_t count;
        std::size_t size;
        LinkError error;
    };
    // The limits are tested from both sides: 95 bytes are too many for a frame even though the
    // buffer holds them, while a count of 3 exceeds its buffer of 2.
    const Case cases[] = {
        {WriteSettings, 95, 95, LinkError::DoesNotFit},
        {WriteSettings, 3, 2, LinkError::DoesNotFit},
        {ReadVersion, 1, 1, LinkError::DoesNotFit}, // no room for major and minor
        {0x02, 1, 1, LinkError::UnknownCommand},
        {0xF3, 0, 0, LinkError::UnknownCommand},
    };
    open();
    for (const Case& c : cases) {
        Bytes data(c.size, 0x5A);
        EXPECT_FALSE(link->exchangeFrame(c.command, 1, c.count, data)) << int(c.command);
        EXPECT_EQ(link->lastError(), c.error) << int(c.command);
        EXPECT_EQ(data, Bytes(c.size, 0x5A));
    }
    EXPECT_TRUE(log.calls.empty());
    Bytes largest(94);
    port->replies = {replyFrame(WriteSettings, {})};
    EXPECT_TRUE(link->exchangeFrame(WriteSettings, 1, 94, largest));
    // The largest frame: start, command, two address bytes and count, then 94 bytes of data and
    // the CRC, 5 + 94 + 1 = 100.
    EXPECT_EQ(log.writes.at(0).size(), 100u);
}

TEST_F(FrameLinkTest, DeviceGoneClosesThePortEvenAfterAReply)
{
    open();
    // The write counts 2 down to 1 and the read 1 down to 0, so the port reports the device gone
    // while still handing over a valid reply. The link must discard that reply and leave the
    // buffer alone.
    port->goneAfterCalls = 2; // gone during the read that brings the reply
    port->replies = {replyFrame(ReadRam, {1, 2})};
    Bytes data{0, 0};
    EXPECT_FALSE(link->exchangeFrame(ReadRam, 72, 2, data));
    EXPECT_EQ(link->lastError(), LinkError::DeviceGone);
    EXPECT_FALSE(link->connected());
    EXPECT_EQ(data, (Bytes{0, 0}));
    EXPECT_EQ(log.calls, (Calls{"flush", "write", "read", "purge rx", "close"}));

    log.calls.clear();
    EXPECT_FALSE(link->exchangeFrame(ReadRam, 72, 2, data));
    EXPECT_EQ(link->lastError(), LinkError::PortClosed);
    EXPECT_TRUE(log.calls.empty());

    // The port closed with the device, so there is nothing to drain once it is back.
    open();
    EXPECT_FALSE(nextExchangeDrainsFirst());
}

TEST_F(FrameLinkTest, ReopenClosesFirstRestoresTheSavedTimeoutsAndFlushesTheInput)
{
    // Opened directly, since the fixture's open() would clear the calls that this test compares.
    ASSERT_TRUE(link->openPort("ttyUSB0"));
    EXPECT_EQ(port->timeouts(), (CommTimeouts{20, 3, 50, 2, 50}));
    ASSERT_TRUE(link->openPort("ttyUSB1"));
    // Each open discards what the line received before it.
    EXPECT_EQ(log.calls,
              (Calls{"open ttyUSB0", "flush", "purge rx", "close", "open ttyUSB1", "flush"}));
    // The port records its timeouts as it closes, so the link has to put back the ones it found
    // before closing, not after.
    EXPECT_EQ(log.timeoutsAtClose, port->initialTimeouts);
    EXPECT_TRUE(link->connected());
}

TEST_F(FrameLinkTest, FailedOpenLeavesTheLinkClosed)
{
    port->refuseOpen = true;
    EXPECT_FALSE(link->openPort("ttyUSB0"));
    EXPECT_FALSE(link->connected());
    link->closePort();
    // Closing a link that never opened does not reach the port, so no "close" follows the refused
    // open.
    EXPECT_EQ(log.calls, (Calls{"open ttyUSB0"}));
}

TEST_F(FrameLinkTest, ResynchronisationSurvivesAReopen)
{
    open();
    Bytes data(1);
    EXPECT_FALSE(link->exchangeFrame(ReadRam, 72, 1, data));
    // Reopening closes the port and flushes its input, yet the resynchronisation stays pending.
    // Only the loss of the device, tested above, drops it along with the port.
    ASSERT_TRUE(link->openPort("ttyUSB0"));
    EXPECT_TRUE(nextExchangeDrainsFirst());
    EXPECT_EQ(log.calls.front(), "purge tx");
}

} // namespace
