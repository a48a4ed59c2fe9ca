// The exchange's sequence of line operations, retries, resynchronisation and buffer rules,
// against a scripted port.

#include "DeviceCommands.h"
#include "FrameLink.h"
#include "ScriptedPort.h"
#include "TestFrames.h"

#include <gtest/gtest.h>

namespace {

using Calls = std::vector<std::string>;

class FrameLinkTest : public testing::Test {
protected:
    FrameLinkTest()
    {
        auto owned = std::make_unique<ScriptedPort>(log);
        port = owned.get();
        link = std::make_unique<FrameLink>(std::move(owned));
    }

    void open()
    {
        ASSERT_TRUE(link->openPort("ttyUSB0"));
        log.calls.clear();
        log.writes.clear();
    }

    ScriptedPort::Log log;
    ScriptedPort* port = nullptr;
    std::unique_ptr<FrameLink> link;
};

TEST_F(FrameLinkTest, ClosedPortFailsAtOnceAndSendsNothing)
{
    Bytes data{1, 2};
    EXPECT_FALSE(link->exchangeFrame(ReadVersion, 1, 1, data));
    EXPECT_EQ(link->lastError(), LinkError::PortClosed);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_FALSE(link->resyncPending());
    EXPECT_EQ(data, (Bytes{1, 2}));
}

TEST_F(FrameLinkTest, NoReplySendsTheIdenticalFrameThreeTimesThenResynchronises)
{
    open();
    Bytes data{0x55};
    EXPECT_FALSE(link->exchangeFrame(ReadVersion, 1, 1, data));
    EXPECT_EQ(link->lastError(), LinkError::NoReply);
    EXPECT_EQ(log.calls, (Calls{"write", "read", "write", "read", "write", "read"}));
    ASSERT_EQ(log.writes.size(), 3u);
    EXPECT_EQ(log.writes[0], log.writes[1]);
    EXPECT_EQ(log.writes[0], log.writes[2]);
    EXPECT_TRUE(link->resyncPending());
    EXPECT_EQ(data, Bytes{0x55});

    log.calls.clear();
    port->replies = {{}, replyFrame(ReadVersion, {2, 7})};
    Bytes version(2);
    EXPECT_TRUE(link->exchangeFrame(ReadVersion, 1, 1, version));
    // Transmit purge and the drain read come first; the drain's empty read is not an attempt.
    EXPECT_EQ(log.calls, (Calls{"purge tx", "read", "write", "read"}));
    EXPECT_EQ(version, (Bytes{2, 7}));
    EXPECT_FALSE(link->resyncPending());
}

TEST_F(FrameLinkTest, GoodReplySendsTheNextRequestAtOnce)
{
    open();
    port->replies = {replyFrame(ReadRam, {1}), replyFrame(ReadRam, {2})};
    Bytes data(1);
    ASSERT_TRUE(link->exchangeFrame(ReadRam, 72, 1, data));
    ASSERT_TRUE(link->exchangeFrame(ReadRam, 72, 1, data));
    EXPECT_EQ(log.calls, (Calls{"write", "read", "write", "read"}));
    EXPECT_EQ(data, Bytes{2});
}

TEST_F(FrameLinkTest, ReplyOnSecondAttemptStopsTheAttempts)
{
    open();
    port->replies = {{}, replyFrame(ReadRam, {9})};
    Bytes data(1);
    EXPECT_TRUE(link->exchangeFrame(ReadRam, 72, 1, data));
    EXPECT_EQ(log.calls, (Calls{"write", "read", "write", "read"}));
    EXPECT_EQ(data, Bytes{9});
}

TEST_F(FrameLinkTest, BadCrcPurgesAndLeavesTheBufferUntouched)
{
    open();
    Bytes reply = replyFrame(ReadSettings, {1, 2, 3});
    reply.back() ^= 0x01;
    port->replies = {reply};
    Bytes data{9, 9, 9};
    EXPECT_FALSE(link->exchangeFrame(ReadSettings, 1, 3, data));
    EXPECT_EQ(link->lastError(), LinkError::BadCrc);
    EXPECT_EQ(log.calls, (Calls{"write", "read", "purge tx"}));
    EXPECT_EQ(data, (Bytes{9, 9, 9}));
    EXPECT_TRUE(link->resyncPending());
}

TEST_F(FrameLinkTest, RepliesOfOneToThreeBytesWithAZeroCrcSucceedWithoutTouchingTheBuffer)
{
    for (const Bytes& reply : {Bytes{0x00}, Bytes{0x00, 0x00}, replyFrame(ReadRam, {})}) {
        open();
        port->replies = {reply};
        Bytes data{4, 5};
        EXPECT_TRUE(link->exchangeFrame(ReadRam, 72, 2, data)) << reply.size();
        EXPECT_EQ(data, (Bytes{4, 5})) << reply.size();
    }
}

TEST_F(FrameLinkTest, TwentyEightByteReplyFillsTwentyFiveBytes)
{
    open();
    Bytes settings(25);
    for (std::size_t i = 0; i < settings.size(); ++i)
        settings[i] = static_cast<std::uint8_t>(100 + i);
    port->replies = {replyFrame(ReadSettings, settings)};
    Bytes block(25);
    ASSERT_TRUE(link->exchangeFrame(ReadSettings, 1, 25, block));
    EXPECT_EQ(block, settings);
}

TEST_F(FrameLinkTest, ReplyLongerThanTheCallersBufferIsNoAnswer)
{
    open();
    Bytes guarded{7, 7, 0xEE}; // the caller's buffer is the first two bytes
    // A late reply and the right one run together: their CRC still checks to zero.
    Bytes joined = replyFrame(ReadRam, Bytes(10, 0x42));
    const Bytes right = replyFrame(ReadVersion, {2, 7});
    joined.insert(joined.end(), right.begin(), right.end());
    port->replies = {joined};
    EXPECT_FALSE(link->exchangeFrame(ReadVersion, 1, 1, std::span(guarded).first(2)));
    EXPECT_EQ(link->lastError(), LinkError::ReplyTooLong);
    EXPECT_EQ(guarded, (Bytes{7, 7, 0xEE}));
    EXPECT_TRUE(link->resyncPending());
    EXPECT_EQ(log.calls, (Calls{"write", "read", "purge tx"}));

    port->replies = {{}, replyFrame(ReadVersion, {2, 7})};
    EXPECT_TRUE(link->exchangeFrame(ReadVersion, 1, 1, std::span(guarded).first(2)));
    EXPECT_EQ(guarded, (Bytes{2, 7, 0xEE}));
}

TEST_F(FrameLinkTest, RequestThatDoesNotFitSendsNothing)
{
    open();
    Bytes big(95);
    EXPECT_FALSE(link->exchangeFrame(WriteSettings, 1, 95, big));
    Bytes small(2);
    EXPECT_FALSE(link->exchangeFrame(WriteSettings, 1, 3, small));
    EXPECT_EQ(link->lastError(), LinkError::RequestTooLong);
    EXPECT_TRUE(log.calls.empty());
    Bytes largest(94);
    port->replies = {replyFrame(WriteSettings, {})};
    EXPECT_TRUE(link->exchangeFrame(WriteSettings, 1, 94, largest));
    EXPECT_EQ(log.writes.at(0).size(), 100u);
}

TEST_F(FrameLinkTest, DeviceGoneClosesThePortEvenAfterAReply)
{
    open();
    port->goneAfterCalls = 2; // gone during the read that brings the reply
    port->replies = {replyFrame(ReadRam, {1, 2})};
    Bytes data{0, 0};
    EXPECT_FALSE(link->exchangeFrame(ReadRam, 72, 2, data));
    EXPECT_EQ(link->lastError(), LinkError::DeviceGone);
    EXPECT_FALSE(link->connected());
    EXPECT_FALSE(link->resyncPending());
    EXPECT_EQ(data, (Bytes{0, 0}));
    EXPECT_EQ(log.calls, (Calls{"write", "read", "purge rx", "close"}));

    log.calls.clear();
    EXPECT_FALSE(link->exchangeFrame(ReadRam, 72, 2, data));
    EXPECT_EQ(link->lastError(), LinkError::PortClosed);
    EXPECT_TRUE(log.calls.empty());
}

TEST_F(FrameLinkTest, ReopenClosesFirstAndRestoresTheSavedTimeouts)
{
    ASSERT_TRUE(link->openPort("ttyUSB0"));
    EXPECT_EQ(port->timeouts(), (CommTimeouts{20, 3, 50, 2, 50}));
    ASSERT_TRUE(link->openPort("ttyUSB1"));
    EXPECT_EQ(log.calls, (Calls{"open ttyUSB0", "purge rx", "close", "open ttyUSB1"}));
    EXPECT_EQ(log.timeoutsAtClose, port->initialTimeouts);
    EXPECT_TRUE(link->connected());
}

TEST_F(FrameLinkTest, FailedOpenLeavesTheLinkClosed)
{
    port->refuseOpen = true;
    EXPECT_FALSE(link->openPort("ttyUSB0"));
    EXPECT_FALSE(link->connected());
    link->closePort();
    EXPECT_EQ(log.calls, (Calls{"open ttyUSB0"}));
}

TEST_F(FrameLinkTest, ResynchronisationSurvivesAReopen)
{
    open();
    Bytes data(1);
    EXPECT_FALSE(link->exchangeFrame(ReadRam, 72, 1, data));
    ASSERT_TRUE(link->openPort("ttyUSB0"));
    EXPECT_TRUE(link->resyncPending());
    log.calls.clear();
    link->exchangeFrame(ReadRam, 72, 1, data);
    EXPECT_EQ(log.calls.front(), "purge tx");
}

} // namespace
