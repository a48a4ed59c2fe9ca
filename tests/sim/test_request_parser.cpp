/*
 * Feeds byte streams to the request parser in chunks with made-up arrival times and compares the
 * frames it cuts out, including those reported with a bad CRC. Each case is a list of chunks and
 * the frames expected from them in order. Nothing sleeps, so the time limit for an unfinished
 * frame can be tested to the millisecond.
 */
#include "RequestParser.h"
#include "SimTestSupport.h"
#include "TestFrames.h"

#include <gtest/gtest.h>

namespace {

using sim::RequestParser;

struct Chunk {
    // Counted from the start of the test, not from the chunk before.
    std::chrono::milliseconds at;
    Bytes bytes;
};

struct Expected {
    Bytes bytes;
    bool crcValid;
};

struct ParserCase {
    const char* name;
    std::vector<Chunk> chunks;
    std::vector<Expected> frames;

    friend void PrintTo(const ParserCase& c, std::ostream* out) { *out << c.name; }
};

Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes slice(const Bytes& bytes, std::size_t from, std::size_t to)
{
    return {bytes.begin() + std::ptrdiff_t(from), bytes.begin() + std::ptrdiff_t(to)};
}

const Bytes Version = requestFrame(0x03, 1, {0x00});          // F3 03 00 01 01 00 9C
const Bytes Status = requestFrame(0x00, 100, {0x00, 0x00});   // CRC-8 happens to be 0
const Bytes Largest = requestFrame(0x04, 1, Bytes(94, 0x5A)); // the longest request
// Only the last byte differs, 9D instead of 9C, so the length is right and just the CRC fails.
const Bytes Corrupt = slice(Version, 0, 6) + Bytes{std::uint8_t(Version[6] ^ 0x01)};

class RequestParserTest : public ::testing::TestWithParam<ParserCase> {};

TEST_P(RequestParserTest, CutsFramesOutOfTheStream)
{
    RequestParser parser;
    // A fixed instant well away from the clock's zero makes the runs independent of real time.
    const auto start = std::chrono::steady_clock::time_point{} + 1h;
    std::vector<Expected> found;
    for (const Chunk& chunk : GetParam().chunks)
        for (auto& frame : parser.feed(chunk.bytes, start + chunk.at))
            found.push_back({frame.bytes, frame.crcValid});

    // Stops on a different count, because the loop indexes both lists by the same number.
    ASSERT_EQ(found.size(), GetParam().frames.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].bytes, GetParam().frames[i].bytes) << "frame " << i;
        EXPECT_EQ(found[i].crcValid, GetParam().frames[i].crcValid) << "frame " << i;
    }
}

// A request is its data count plus six bytes long, and a count above 94 is noise. In
// RequestBehindATruncatedOne the start F3 00 00 swallows the next request's first bytes: F3 03
// reads as address and count, so nine bytes are taken and fail their CRC. The search must then
// resume inside those nine bytes, or the real request would be lost. The stale cases place the
// limit between a pause of 99 ms, which keeps the frame, and one of 101 ms, which drops it.
INSTANTIATE_TEST_SUITE_P(
    Streams, RequestParserTest,
    ::testing::Values(
        ParserCase{"Whole", {{0ms, Version}}, {{Version, true}}},
        ParserCase{"ZeroCrc", {{0ms, Status}}, {{Status, true}}},
        ParserCase{"Longest", {{0ms, Largest}}, {{Largest, true}}},
        ParserCase{"TwoInOneRead", {{0ms, Version + Status}}, {{Version, true}, {Status, true}}},
        ParserCase{"ByteByByte",
                   {{0ms, slice(Version, 0, 1)},
                    {1ms, slice(Version, 1, 4)},
                    {2ms, slice(Version, 4, 5)},
                    {3ms, slice(Version, 5, 7)}},
                   {{Version, true}}},
        ParserCase{
            "NoiseBefore", {{0ms, Bytes{0x00, 0x55, 0xFF, 0x0D} + Version}}, {{Version, true}}},
        ParserCase{"CountTooLargeIsNoise",
                   {{0ms, Bytes{0xF3, 0x00, 0x00, 0x00, 95} + Version}},
                   {{Version, true}}},
        ParserCase{"BadCrcReportedThenNextFound",
                   {{0ms, Corrupt + Version}},
                   {{Corrupt, false}, {Version, true}}},
        ParserCase{"RequestBehindATruncatedOne",
                   {{0ms, slice(Status, 0, 3) + Version}},
                   {{slice(Status, 0, 3) + slice(Version, 0, 6), false}, {Version, true}}},
        ParserCase{"PauseShorterThanStaleKeepsFrame",
                   {{0ms, slice(Version, 0, 3)}, {99ms, slice(Version, 3, 7)}},
                   {{Version, true}}},
        ParserCase{
            "StaleFrameDropped", {{0ms, slice(Status, 0, 5)}, {101ms, slice(Status, 5, 8)}}, {}},
        ParserCase{"RetryAfterStaleFrameFound",
                   {{0ms, slice(Status, 0, 5)}, {350ms, Status}},
                   {{Status, true}}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
