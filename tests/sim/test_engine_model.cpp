/*
 * Samples the engine model over simulated time and checks it for repeatability, warm-up, idling,
 * revving and plausible ranges, without a device or any waiting. The checks on bounds, trends and
 * the median go through one helper that turns raw bytes into physical readings; the repeatability
 * check compares the bytes themselves. Time and seed are the whole input, so the loops step
 * through minutes of engine time at once.
 */
#include "EngineModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

namespace {

using namespace std::chrono_literals;
using sim::engineBytesAt;

// The tool's readings of the live bytes.
struct Reading {
    double rpm;
    double injectionMs;
    int thermistor;
    double mapVolts;
    int lambdaMv;
};

Reading readingAt(std::chrono::milliseconds t, std::uint32_t seed = 1)
{
    const sim::EngineBytes b = engineBytesAt(t, seed);
    // Low byte first. A longer period means a slower engine: 44118 reads about 850 rpm, and the
    // largest value, 65535, about 572.
    const int period = b[1] << 8 | b[0];
    return {2.0 * (60'000'000 / (period * 3.2)), (b[3] << 8 | b[2]) * 0.8 * 0.001, b[7],
            b[8] * 0.00980392156862745, b[9] * 5000 / 255};
}

TEST(EngineModel, SameTimeAndSeedGiveSameBytes)
{
    for (const auto t : {0ms, 1234ms, 3'600'000ms})
        EXPECT_EQ(engineBytesAt(t, 7), engineBytesAt(t, 7));
    // One instant may give equal bytes for both seeds, so the search goes on for up to a minute
    // and stops at the first difference.
    bool seedsDiffer = false;
    for (auto t = 0ms; t < 60s && !seedsDiffer; t += 100ms)
        seedsDiffer = engineBytesAt(t, 1) != engineBytesAt(t, 2);
    EXPECT_TRUE(seedsDiffer);
}

TEST(EngineModel, WarmsUpFromColdStart)
{
    // 131 reads 20 degC; 30 and less read 75 degC and more.
    EXPECT_NEAR(readingAt(0ms).thermistor, 131, 1);
    EXPECT_LE(readingAt(30min).thermistor, 30);
    // The raw value falls as the engine warms; starting at the byte's maximum lets the first
    // sample pass.
    int previous = 255;
    for (auto t = 0ms; t <= 30min; t += 10s) {
        EXPECT_LE(readingAt(t).thermistor, previous) << "at " << t.count() << " ms";
        previous = readingAt(t).thermistor;
    }
}

TEST(EngineModel, IdlesAndIsRevvedNowAndThen)
{
    double lowest = 1e9;
    double highest = 0;
    std::vector<double> warmIdle;
    for (auto t = 0ms; t < 10min; t += 50ms) {
        const Reading r = readingAt(t);
        lowest = std::min(lowest, r.rpm);
        highest = std::max(highest, r.rpm);
        if (t > 8min)
            warmIdle.push_back(r.rpm);
    }
    EXPECT_GT(lowest, 780);
    EXPECT_GT(highest, 2800);
    EXPECT_LT(highest, 3100);
    // Unlike an average, the median is not pulled up by the revs as long as they fill less than
    // half of the samples.
    std::sort(warmIdle.begin(), warmIdle.end());
    EXPECT_NEAR(warmIdle[warmIdle.size() / 2], 850, 20) << "median once warm";
}

TEST(EngineModel, LambdaSwingsAcrossTheReferenceWithinSeconds)
{
    int lowest = 5000;
    int highest = 0;
    for (std::chrono::milliseconds t = 5min; t < 5min + 3s; t += 20ms) {
        lowest = std::min(lowest, readingAt(t).lambdaMv);
        highest = std::max(highest, readingAt(t).lambdaMv);
    }
    // The readings step by 5000/255 mV and are cut to whole numbers: raw 12 gives 235 and passes,
    // raw 13 gives 254 and does not.
    EXPECT_LT(lowest, 250);
    EXPECT_GT(highest, 650);
    for (auto t = 0ms; t < 10min; t += 100ms)
        EXPECT_LE(readingAt(t).lambdaMv, 900);
}

TEST(EngineModel, ReadingsStayWithinWhatAnEngineShows)
{
    for (auto t = 0ms; t < 10min; t += 100ms) {
        const Reading r = readingAt(t);
        EXPECT_LE(r.injectionMs, 10.0);
        EXPECT_GE(r.mapVolts, 0.3);
        EXPECT_LE(r.mapVolts, 2.5);
    }
}

} // namespace
