#pragma once

#include "SettingsFile.h"

#include <QDateTime>

// A device's settings that every field accepts: the simulator's new device, with bytes the
// tool never shows set apart, so that a byte carried to a wrong place shows.
inline SettingsBytes acceptedSettings()
{
    return {0x0F, 0x5A, 16, 32, 0x56, 0xAC, 0x0C, 0x22, 0x38, 0x4E, 0x64, 0x7A, 0xC4,
            0x04, 24,   91, 91, 131,  0xFA, 0x00, 0,    6,    23,   0x03, 238};
}

inline SettingsFileContent sampleContent()
{
    SettingsFileContent content;
    content.settings = acceptedSettings();
    content.firmware = QStringLiteral("2.7");
    content.port = QStringLiteral("ttyUSB0");
    content.savedAt =
        QDateTime(QDate(2026, 12, 16), QTime(10, 22, 1), Qt::OffsetFromUTC, -3 * 3600);
    return content;
}
