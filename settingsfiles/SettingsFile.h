#pragma once

#include "SettingsBlock.h"
#include "VehicleRecord.h"

#include <QByteArray>
#include <QChar>
#include <QDateTime>
#include <QString>

#include <cstddef>
#include <optional>
#include <variant>

// A settings file: the device's 25 setting bytes with where and when they came from, as UTF-8
// JSON (extension .zelvo). docs/settings-files.md describes the format.

inline constexpr int SettingsFileVersion = 1;
inline constexpr std::size_t SettingsFileSizeLimit = 64 * 1024;
inline constexpr char SettingsFileSuffix[] = "zelvo";

struct SettingsFileContent {
    SettingsBytes settings{};
    std::optional<QString> firmware; // "2.7"; nullopt when no device told it
    QString port;                    // informational; empty when none was open
    QDateTime savedAt;
    std::optional<VehicleRecord> vehicle; // nullopt in files that name no car
};

// Why a file was refused: the problem in one sentence, without the file's name.
struct SettingsFileProblem {
    enum class Kind {
        Unreadable,
        NotRegularFile,
        TooLarge,
        NotJson,
        DuplicateKey,
        OtherFormat,
        NewerFormat,
        BadSettings,
        BadVehicle,
        RefusedValue,
    };
    Kind kind;
    QString reason;
};

using SettingsFileReading = std::variant<SettingsFileContent, SettingsFileProblem>;

// The file's text. "fields" holds each value as the window shows it after opening the file,
// with its unit, numbers written with decimalPoint.
QByteArray writeSettingsFile(const SettingsFileContent& content, QChar decimalPoint);

// The content of a file's bytes, or why they are no settings file: larger than
// SettingsFileSizeLimit, not JSON, a key twice in one object (at any depth), another format, a
// newer format version, settings that are not 50 hex digits, a "vehicle" that is no object or
// holds a part that is no text or over its limit (refused rather than cut: nothing the installer
// typed is lost without a word). "fields" is not read; neither are the values checked, so that a
// backup of whatever a device held can be read.
SettingsFileReading parseSettingsFile(const QByteArray& bytes);

// The reading, or, when its settings hold values that the window's fields would refuse, a
// problem that lists them (numbers written with decimalPoint): a file must not carry into the
// module what the fields would refuse.
SettingsFileReading refuseOutOfRange(SettingsFileReading reading, QChar decimalPoint);
