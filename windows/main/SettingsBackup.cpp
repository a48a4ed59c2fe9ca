// Every successful Ler leaves the module's settings on disk, so that before any Gravar what the
// module held before is kept.

#include "MainWindow.h"
#include "StatusLine.h"

#include "NumberText.h"

#include <QDateTime>

void MainWindow::backUpSettings()
{
    SettingsFileContent read;
    read.settings = document_.block();
    if (!document_.blockFirmware().isEmpty())
        read.firmware = document_.blockFirmware();
    if (document_.connection())
        read.port = document_.connection()->port;
    read.savedAt = QDateTime::currentDateTime();
    // Only a car confirmed on this connection: the last one's record never names this module.
    read.vehicle = document_.moduleVehicle();
    // A backup that cannot be written is told, never in the way of Ler.
    const BackupStore::Outcome outcome = backups_.store(read, userDecimalPoint());
    using Kind = BackupStore::Outcome::Kind;
    switch (outcome.kind) {
    case Kind::Written:
        statusLine_->setBackupNote(QStringLiteral("Backup: %1").arg(outcome.detail));
        break;
    case Kind::SameAsNewest:
        statusLine_->setBackupNote(QStringLiteral("Backup: igual ao último"));
        break;
    case Kind::Failed:
        statusLine_->setBackupNote(QStringLiteral("Backup não gravado: %1").arg(outcome.detail));
        break;
    }
}
