#pragma once

#include "BackupStore.h"

#include <QTemporaryDir>

// Folders of one test function's own: the data folder, where the backups of its reads go, and a
// folder for the files it writes.
struct OwnFolders {
    OwnFolders() { qputenv("XDG_DATA_HOME", data.path().toLocal8Bit()); }

    // The backups the tool keeps in the data folder.
    BackupStore backups() const
    {
        return BackupStore(data.filePath(QStringLiteral("Zelvo Programável/backups")));
    }

    QTemporaryDir data;
    QTemporaryDir files;
};
