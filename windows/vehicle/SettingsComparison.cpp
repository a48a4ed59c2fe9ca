// Comparar com arquivo and Backups…: a file's values beside the window's before anything is
// loaded, and the backups by car.

#include "BackupsDialog.h"
#include "ComparisonDialog.h"
#include "MainWindow.h"

#include "InstallerSettings.h"
#include "NumberText.h"
#include "SettingChanges.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString aboutTheFile(const QString& path, const SettingsFileContent& file)
{
    QString about = QStringLiteral("Arquivo: %1").arg(QDir::toNativeSeparators(path));
    if (file.vehicle) {
        QStringList car;
        for (const QString& part :
             {file.vehicle->plate, file.vehicle->model, file.vehicle->customer}) {
            if (!part.isEmpty())
                car << part;
        }
        if (!car.isEmpty())
            about += QStringLiteral("\nVeículo: %1").arg(car.join(QStringLiteral(", ")));
    }
    return about;
}

} // namespace

void MainWindow::compareSettingsFile(const QString& path)
{
    if (!checkFieldUnderEdit())
        return;
    const std::optional<SettingsFileContent> file = readSettingsFileOrSayWhy(path);
    if (!file)
        return;
    // The window as Gravar would write it, against what it would show after Abrir: only what
    // an installer sets comes from a file.
    const std::optional<SettingsBytes> window = encodeWindowOrSayWhy();
    if (!window)
        return;
    ComparisonDialog dialog(settingDifferences(*window,
                                               withInstallerSettings(*window, file->settings),
                                               userDecimalPoint()),
                            aboutTheFile(path, *file), this);
    if (dialog.exec() == ComparisonDialog::OpenFile)
        openSettingsFile(path);
}

void MainWindow::backupsClick()
{
    BackupsDialog dialog(backups_.backupsByCar(), backups_.folder(), this);
    if (dialog.exec() != QDialog::Accepted || !dialog.choice())
        return;
    const QString path = QDir(backups_.folder()).filePath(dialog.choice()->name);
    if (dialog.choice()->action == BackupsDialog::Choice::Action::Open)
        openSettingsFile(path);
    else
        compareSettingsFile(path);
}
