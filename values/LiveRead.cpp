/*
 * Turns one live read into display texts and those texts into numbers, so both forms carry the
 * same rounding.
 */
#include "LiveRead.h"

LiveTexts liveTexts(const LiveRead& read)
{
    const SensorTexts sensors = readSensors(read.window, read.bytes);
    // Filled by position, so this order must follow LiveValue; the last two stay empty unless the
    // window at 67 was read.
    LiveTexts texts{sensors.correction, sensors.temperature, sensors.map, sensors.lambda, {}, {}};
    if (read.window == LiveWindow::At67) {
        texts[std::size_t(LiveValue::Rpm)] = readEngineSpeed(read.bytes, read.rpmFactor);
        texts[std::size_t(LiveValue::Injection)] = readInjectionTime(read.bytes);
    }
    return texts;
}

LiveNumbers liveNumbers(const LiveTexts& texts)
{
    LiveNumbers numbers;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        bool ok = false;
        const double value = texts[i].toDouble(&ok); // C locale: a point, whatever the user's
        // An empty text fails to parse and leaves its entry nullopt instead of a false zero.
        if (ok)
            numbers[i] = value;
    }
    return numbers;
}
