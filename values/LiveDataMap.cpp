/*
 * Decodes raw live-window bytes into the texts the tool shows. The caller names the window that
 * filled the buffer, which selects the offsets for the four shared sensors; engine speed and
 * injection time are read at fixed offsets that hold for the window at 67 alone. Learning state
 * comes from a separate status byte.
 */
#include "LiveDataMap.h"

#include "ByteOrder.h"
#include "EngineSpeed.h"
#include "NumberText.h"
#include "SensorReadings.h"

#include <cstddef>

namespace {

// Offsets of the quantities within a window; two-byte quantities by their low byte.
struct SensorOffsets {
    std::size_t correction;
    std::size_t temperature;
    std::size_t map;
    std::size_t lambda;
};
// Both rows reach the same device addresses, 72, 74, 75 and 76: the second window starts 5 bytes
// later, so its offsets are 5 lower.
constexpr SensorOffsets Window67Sensors{5, 7, 8, 9};
constexpr SensorOffsets Window72Sensors{0, 2, 3, 4};
constexpr std::size_t Window67Period = 0;
constexpr std::size_t Window67Injection = 2;

constexpr double VoltsPerMapCount = 0.00980392156862745; // 2.5 V over 255 counts

} // namespace

SensorTexts readSensors(LiveWindow window, const LiveWindowBytes& buffer)
{
    const SensorOffsets& at = window == LiveWindow::At67 ? Window67Sensors : Window72Sensors;
    // Map count 128 gives 1.2549 V, shown "1.25". The correction is integer arithmetic that drops
    // the fraction: raw 255 gives 25500 / 64, shown "398".
    return {
        .temperature = celsiusText(buffer[at.temperature]),
        .map = formatFixed(buffer[at.map] * VoltsPerMapCount, 2, 3),
        .lambda = lambdaText(buffer[at.lambda]),
        .correction = QString::number(buffer[at.correction] * 100 / 64),
    };
}

QString readEngineSpeed(const LiveWindowBytes& window67, std::optional<std::int32_t> factor)
{
    return rpmText(littleEndianWord(window67, Window67Period), factor);
}

QString readInjectionTime(const LiveWindowBytes& window67)
{
    return formatFixed(littleEndianWord(window67, Window67Injection) * 0.8 * 0.001, 1);
}

bool learningRunning(Learning procedure, std::uint8_t status)
{
    const std::uint8_t bit = procedure == Learning::Map ? programStatus::MapLearningRunning
                                                        : programStatus::LambdaRpmLearningRunning;
    return (status & bit) != 0;
}
