#pragma once

#include "SettingsFile.h"

#include <QChar>
#include <QString>
#include <QStringList>

#include <utility>

// The automatic backups: a settings file for every settings read, in one folder, named by the
// time of the read and the firmware ("2026-12-16_10-22-01_v2.7.zelvo"), never by the port,
// whose name may hold "/". A read identical to the newest backup adds none.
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
    // file's "fields" are written with decimalPoint.
    Outcome store(const SettingsFileContent& content, QChar decimalPoint);

    // The backups, oldest first, as file names within the folder.
    QStringList backups() const;

private:
    QString nameFor(const SettingsFileContent& content) const;

    QString folder_;
};
