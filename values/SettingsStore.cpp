/*
 * Fills in the bytes to be written for a field, trying the recorded origin first and encoding the
 * text only when that declines.
 */
#include "SettingsStore.h"

#include "NumberText.h"

bool storeSetting(SettingField field, const QString& text, const FieldOrigin& origin,
                  QChar decimalPoint, SettingsBytes& block)
{
    // Without this step an untouched field could drift: count 49 of tempo_ajuste shows as 10, and
    // encoding 10 would store 48.
    if (origin.writeBack(text, settingBytes(field, block)))
        return true;
    const std::optional<double> value = parseSettingText(field, text, decimalPoint);
    return value && writeSetting(field, *value, block);
}

bool storeIdleSpeed(const QString& text, std::optional<std::int32_t> factor,
                    const FieldOrigin& origin, QChar decimalPoint, SettingsBytes& block)
{
    if (origin.writeBack(text, idleSpeedBytes(block)))
        return true;
    const std::optional<double> rpm = parseReal(text, decimalPoint);
    return factor && rpm && writeIdleSpeed(*rpm, *factor, block);
}
