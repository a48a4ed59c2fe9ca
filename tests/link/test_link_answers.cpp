// Which reply the link takes as the answer to its request, and what it does with the others:
// the frame link on the system serial port over a pseudo-terminal, against a device that the
// test scripts.

#include "DeviceCommands.h"
#include "FrameLink.h"
#include "PtyDevice.h"
#include "RecordingPort.h"
#include "TestFrames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Answer = PtyDevice::Answer;

Bytes counting(std::size_t length, std::uint8_t first)
{
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

Bytes joined(Bytes front, const Bytes& back)
{
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

Bytes half(const Bytes& bytes, bool second)
{
    const auto middle = bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2);
    return second ? Bytes(middle, bytes.end()) : Bytes(bytes.begin(), middle);
}

const Bytes Settings = counting(25, 0x10);
const Bytes SettingsReply = replyFrame(ReadSettings, Settings);

struct Request {
    std::uint8_t command;
    std::uint16_t address;
    std::uint8_t count;
};

constexpr Request SettingsRead{ReadSettings, 1, 25};
constexpr Request SettingsWrite{WriteSettings, 1, 25};
constexpr Request VersionQuery{ReadVersion, 1, 1};
constexpr Request StatusRead{ReadRam, 100, 2};
constexpr Request LiveRead{ReadRam, 67, 10};
constexpr Request SensorRead{ReadRam, 72, 10};
constexpr Request MixtureWrite{WriteSettings, 3, 1};
constexpr Request ProgramModeRequest{ProgramMode, 1, 1};

using Replies = std::vector<Bytes>;

// The link on a port that records its line operations.
struct RecordedLink {
    LineCalls calls;
    RecordingPort* port;
    FrameLink link;

    RecordedLink() : RecordedLink(std::make_unique<RecordingPort>(makeSystemSerialPort(), calls)) {}

    // Whether the next exchange reads the line before its request goes out. Noise the device
    // sends first ends the drain's read at once (and is flushed away without one); a stop after
    // the first read keeps the exchange to that read.
    bool nextExchangeDrainsFirst(PtyDevice& device, const Request& request, Bytes buffer)
    {
        device.sendUnasked({0x55, 0xAA});
        calls.clear();
        port->afterRead = [this] { link.requestStop(); };
        link.exchangeFrame(request.command, request.address, request.count, buffer);
        port->afterRead = nullptr;
        link.clearStop();
        return drainedBeforeRequest(calls);
    }

private:
    explicit RecordedLink(std::unique_ptr<RecordingPort> owned)
        : port(owned.get()), link(std::move(owned))
    {
    }
};

struct LengthCase {
    std::string name;
    Request request;
    Bytes buffer;    // the caller's, before the exchange
    Replies replies; // the device's in turn, the last one to every later request
    bool answered;   // by the last reply, the others asked for again
    Bytes bufferAfter;
    LinkError error;
};

// Every request the tool sends, and a valid answer to it.
struct ToolRequest {
    const char* name;
    Request request;
    Bytes buffer;  // the caller's: the data to send, room for the answer
    Bytes payload; // of the answer
    Bytes bufferAfter;
};

// A line held low: zeros as long as the answer, so that their length and CRC would pass, to
// every request the tool makes.
std::vector<LengthCase> zeroBurstCases()
{
    const Bytes live = counting(10, 1);
    const ToolRequest requests[] = {
        {"live read at 67", LiveRead, Bytes(10, 0xEE), live, live},
        {"live read at 72", SensorRead, Bytes(10, 0xEE), live, live},
        {"status read", StatusRead, Bytes(2, 0xEE), Bytes{0x41, 0x00}, Bytes{0x41, 0x00}},
        {"settings read", SettingsRead, Bytes(25, 0xEE), Settings, Settings},
        {"version query", VersionQuery, Bytes(2, 0xEE), Bytes{2, 7}, Bytes{2, 7}},
        {"settings write", SettingsWrite, Settings, Bytes{}, Settings},
        {"mixture write", MixtureWrite, Bytes{0x10}, Bytes{}, Bytes{0x10}},
        {"reset", ProgramModeRequest, Bytes{ProgramReset}, Bytes{}, Bytes{ProgramReset}},
        {"lambda/RPM learning", ProgramModeRequest, Bytes{ProgramLambdaRpm}, Bytes{},
         Bytes{ProgramLambdaRpm}},
        {"MAP learning", ProgramModeRequest, Bytes{ProgramMap}, Bytes{}, Bytes{ProgramMap}},
    };
    std::vector<LengthCase> cases;
    for (const ToolRequest& r : requests) {
        const std::string name = r.name;
        const Bytes answer = replyFrame(r.request.command, r.payload);
        const Bytes zeros(answer.size(), 0x00);
        cases.push_back({name + ": zeros", r.request, r.buffer, Replies{zeros}, false, r.buffer,
                         LinkError::ZeroBurst});
        cases.push_back({name + ": zeros, then its answer", r.request, r.buffer,
                         Replies{zeros, answer}, true, r.bufferAfter, LinkError::None});
    }
    return cases;
}

TEST(LinkAnswers, OnlyAReplyOfTheLengthTheRequestCallsForAndNotOfZerosAloneIsAnAnswer)
{
    const Bytes untouched(25, 0xEE);
    const Bytes untouchedPair(2, 0xEE);
    std::vector<LengthCase> cases = {
        {"eight bytes to the settings read", SettingsRead, untouched,
         Replies{replyFrame(ReadSettings, counting(5, 1))}, false, untouched,
         LinkError::WrongLength},
        {"seven zero bytes to the settings read", SettingsRead, untouched, Replies{Bytes(7, 0x00)},
         false, untouched, LinkError::ZeroBurst},
        {"one zero byte to the version query", VersionQuery, untouchedPair, Replies{Bytes{0x00}},
         false, untouchedPair, LinkError::ZeroBurst},
        {"one zero byte to the MAP learning", ProgramModeRequest, Bytes{ProgramMap},
         Replies{Bytes{0x00}}, false, Bytes{ProgramMap}, LinkError::ZeroBurst},
        {"seven zero bytes to the status read", StatusRead, untouchedPair, Replies{Bytes(7, 0x00)},
         false, untouchedPair, LinkError::ZeroBurst},
        {"the major number alone", VersionQuery, untouchedPair,
         Replies{replyFrame(ReadVersion, Bytes{2})}, false, untouchedPair, LinkError::WrongLength},
        {"two live replies run together", LiveRead, Bytes(10, 0xEE),
         Replies{
             joined(replyFrame(ReadRam, counting(10, 1)), replyFrame(ReadRam, counting(10, 1)))},
         false, Bytes(10, 0xEE), LinkError::WrongLength},
        {"two zero bytes to a write", SettingsWrite, untouched, Replies{Bytes(2, 0x00)}, false,
         untouched, LinkError::ZeroBurst},
        {"twenty-six setting bytes", SettingsRead, untouched,
         Replies{replyFrame(ReadSettings, counting(26, 1))}, false, untouched,
         LinkError::WrongLength},
        {"the settings block", SettingsRead, untouched, Replies{SettingsReply}, true, Settings,
         LinkError::None},
        {"a version with a third byte", VersionQuery, untouchedPair,
         Replies{replyFrame(ReadVersion, Bytes{2, 7, 9})}, true, Bytes{2, 7}, LinkError::None},
        {"a write acknowledged with a live window", SettingsWrite, Settings,
         Replies{replyFrame(WriteSettings, counting(10, 1))}, true, Settings, LinkError::None},
        {"map learning acknowledged with a byte", ProgramModeRequest, Bytes{ProgramMap},
         Replies{replyFrame(ProgramMode, Bytes{0x42})}, true, Bytes{ProgramMap}, LinkError::None},
    };
    const std::vector<LengthCase> zeros = zeroBurstCases();
    cases.insert(cases.end(), zeros.begin(), zeros.end());
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Answer> script;
        for (const Bytes& reply : c.replies)
            script.push_back(PtyDevice::atOnce(reply));
        PtyDevice device(script);
        RecordedLink recorded;
        FrameLink& link = recorded.link;
        ASSERT_TRUE(link.openPort(device.portName()));
        Bytes buffer = c.buffer;
        EXPECT_EQ(link.exchangeFrame(c.request.command, c.request.address, c.request.count, buffer),
                  c.answered);
        EXPECT_EQ(link.lastError(), c.error);
        EXPECT_EQ(buffer, c.bufferAfter);
        // Anything but an answer is asked again, three times in all, and leaves the line to be
        // drained before the next request.
        EXPECT_EQ(device.requests().size(), c.answered ? c.replies.size() : 3u);
        EXPECT_EQ(recorded.nextExchangeDrainsFirst(device, c.request, c.buffer), !c.answered);
    }
}

struct StaleCase {
    const char* name;
    Bytes stale; // on the line before the request
    bool beforeOpen;
    Request request;
    Bytes buffer;
    Bytes reply; // the device's answer to the request
    Bytes bufferAfter;
};

TEST(LinkAnswers, BytesReceivedBeforeTheRequestAreNoAnswerToIt)
{
    const StaleCase cases[] = {
        {"a late live reply before a write", replyFrame(ReadRam, counting(10, 0x40)), false,
         SettingsWrite, Settings, replyFrame(WriteSettings, {}), Settings},
        {"a late write acknowledgement before the read-back", replyFrame(WriteSettings, {}), false,
         SettingsRead, Bytes(25, 0xEE), SettingsReply, Settings},
        {"a settings frame sent unasked", replyFrame(ReadSettings, counting(25, 0x80)), false,
         SettingsRead, Bytes(25, 0xEE), SettingsReply, Settings},
        {"the tail of a reply an earlier run left", half(SettingsReply, true), true, VersionQuery,
         Bytes(2, 0xEE), replyFrame(ReadVersion, Bytes{2, 7}), Bytes{2, 7}},
    };
    for (const StaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        PtyDevice device({PtyDevice::atOnce(c.reply)});
        FrameLink link{makeSystemSerialPort()};
        if (c.beforeOpen)
            device.sendUnasked(c.stale);
        ASSERT_TRUE(link.openPort(device.portName()));
        if (!c.beforeOpen)
            device.sendUnasked(c.stale);
        Bytes buffer = c.buffer;
        EXPECT_TRUE(
            link.exchangeFrame(c.request.command, c.request.address, c.request.count, buffer));
        EXPECT_EQ(buffer, c.bufferAfter);
        EXPECT_EQ(device.requests().size(), 1u);
    }
}

TEST(LinkAnswers, LateReplyToAnotherRequestAfterARetryIsJudgedByItsLength)
{
    // The first request goes unanswered; the reply to an earlier live read comes only once the
    // request has gone out again.
    PtyDevice device({{},
                      PtyDevice::atOnce(replyFrame(ReadRam, counting(10, 0x40))),
                      PtyDevice::atOnce(SettingsReply)});
    FrameLink link{makeSystemSerialPort()};
    ASSERT_TRUE(link.openPort(device.portName()));
    Bytes block(25, 0xEE);
    EXPECT_TRUE(link.exchangeFrame(ReadSettings, 1, 25, block));
    EXPECT_EQ(block, Settings);
    EXPECT_EQ(device.requests().size(), 3u);
}

TEST(LinkAnswers, OneSpoiltReplyIsAskedForAgainWithinTheExchange)
{
    Bytes badCrc = SettingsReply;
    badCrc.back() ^= 0x01;
    const std::pair<const char*, Answer> spoilt[] = {
        {"bad CRC", PtyDevice::atOnce(badCrc)},
        {"a 40 ms pause inside",
         {{0ms, half(SettingsReply, false)}, {40ms, half(SettingsReply, true)}}},
        {"noise before it", PtyDevice::atOnce(joined({0x55, 0xF3, 0x00}, SettingsReply))},
        {"the first half only", PtyDevice::atOnce(half(SettingsReply, false))},
    };
    for (const auto& [name, first] : spoilt) {
        SCOPED_TRACE(name);
        PtyDevice device({first, PtyDevice::atOnce(SettingsReply)});
        RecordedLink recorded;
        FrameLink& link = recorded.link;
        ASSERT_TRUE(link.openPort(device.portName()));
        Bytes block(25, 0xEE);
        EXPECT_TRUE(link.exchangeFrame(ReadSettings, 1, 25, block));
        EXPECT_EQ(block, Settings);
        EXPECT_FALSE(recorded.nextExchangeDrainsFirst(device, SettingsRead, Bytes(25, 0xEE)));
    }
}

} // namespace
