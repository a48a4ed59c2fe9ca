#pragma once

#include "SettingsFile.h"

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// The automatic backups: a settings file for every settings read, in one folder, named by the
// time of the read, the car's plate when one was confirmed, and the firmware
// ("2026-12-16_10-22-01_ABC1D23_v2.7.zelvo"), never by the port, whose name may hold "/". A read
// identical to the newest backup, the car included, adds none. The folder may hold
// tens of thousands of backups: it is listed once, and again only when it has changed since or
// the backup known as the newest no longer reads.
class BackupStore {
public:
    // The user's data folder's "backups".
    static QString defaultFolder();

    explicit BackupStore(QString folder) : folder_(std::move(folder)) {}
    const QString& folder() const { return folder_; }

    struct Outcome {
        enum class Kind { Written, SameAsNewest, Failed };
        Kind kind;
        // The file written, the newest backup, or why none could be written (naming the file
        // when it was the writing that failed).
        QString detail;
    };

    // Stores content unless its settings and firmware equal those of the newest backup; the
    // file's "fields" are written with decimalPoint. Whatever the number of backups, a read
    // like the last one costs a look at the folder's time of change and a read of one file.
    Outcome store(const SettingsFileContent& content, QChar decimalPoint);

    // The backups, oldest first, as file names within the folder.
    QStringList backups() const;

    // The backups of one car, by the plate in their names ("" for those without).
    struct CarBackups {
        QString plate;
        QStringList names; // newest first
    };
    // The backups by car, from their names alone: the car with the newest backup first.
    std::vector<CarBackups> backupsByCar() const;

    // The plate as a backup name holds it: ASCII letters (upper case) and digits, accents
    // folded, "-" kept, anything else dropped, at most 10 characters; empty when nothing is left
    // or it would be a name Windows reserves for a device (CON, NUL, COM1…).
    static QString platePart(const QString& plate);
    // The plate part of a backup's name; empty when it has none or is no backup.
    static QString plateOf(const QString& name);

private:
    QString nameFor(const SettingsFileContent& content) const;
    // The newest backup's name when it holds content's settings and firmware.
    std::optional<QString> sameAsNewest(const SettingsFileContent& content);
    QDateTime folderChanged() const;

    // The newest backup as last listed or written (empty when there was none), and the folder's
    // time of change then.
    struct Newest {
        QString name;
        QDateTime folderChanged;
    };
    std::optional<Newest> newest_;
    QString folder_;
};
