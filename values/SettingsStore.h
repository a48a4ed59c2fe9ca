#pragma once

#include "FieldOrigin.h"
#include "SettingsCodec.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>

// Gravar's bytes for what a field shows: the bytes its origin records while the text is still
// the tool's own, else the text encoded. Both return false, leaving block as it was, when the
// text has to be encoded and does not encode.

// text parsed as parseSettingText and encoded as writeSetting.
bool storeSetting(SettingField field, const QString& text, const FieldOrigin& origin,
                  QChar decimalPoint, SettingsBytes& block);

// text parsed as a real number and encoded as writeIdleSpeed at factor F.
bool storeIdleSpeed(const QString& text, std::optional<std::int32_t> factor,
                    const FieldOrigin& origin, QChar decimalPoint, SettingsBytes& block);
