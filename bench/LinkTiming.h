#pragma once

// What the wire and the link's time-outs allow one exchange: the figures the benchmarks
// measure against.

namespace linktiming {

inline constexpr double ByteSeconds = 10.0 / 19200.0; // 8N1 at 19200 baud
inline constexpr double QuietGapSeconds = 0.020;      // the link takes a reply as complete
inline constexpr int RequestOverhead = 6;             // start, command, address, count, CRC
inline constexpr int ReplyOverhead = 3;               // two header bytes and the CRC

// The time one exchange cannot undercut: a request carrying requestData data bytes and a reply
// carrying replyPayload payload bytes on the wire, then the quiet gap that ends the reply.
constexpr double exchangeFloorSeconds(int requestData, int replyPayload)
{
    return (requestData + RequestOverhead + replyPayload + ReplyOverhead) * ByteSeconds +
           QuietGapSeconds;
}

// The longest one exchange of count data bytes may block by the link's time-outs: a drain
// read, then three attempts of a write (2 ms a byte + 50 ms) and a read (3 ms for each of the
// 100 bytes it asks for + 50 ms), and before each of the two retries the short drain that
// follows an invalid reply (100 ms at most).
constexpr double exchangeWorstCaseSeconds(int count)
{
    constexpr double read = 0.001 * (3 * 100 + 50);
    constexpr double shortDrain = 0.100;
    const double write = 0.001 * (2 * (count + RequestOverhead) + 50);
    return read + 3 * (write + read) + 2 * shortDrain;
}

} // namespace linktiming
