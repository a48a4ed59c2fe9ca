// Settings files: Abrir puts a file's settings into the fields and switches without sending
// anything, Salvar writes what they hold.

#include "MainWindow.h"

#include "InstallerSettings.h"
#include "NumberText.h"
#include "SettingsFileIo.h"

#include "MessageBox.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

const QString FileFilter = QStringLiteral("Ajustes do Zelvo (*.zelvo)");

// The file the user chose in a dialog of the window, empty when the dialog was cancelled.
QString chooseFile(QWidget* window, QFileDialog::AcceptMode mode, const QString& caption,
                   const QString& start)
{
    QFileDialog dialog(window, caption, start, FileFilter);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QString::fromLatin1(SettingsFileSuffix));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

} // namespace

void MainWindow::openSettingsClick()
{
    const QString path =
        chooseFile(this, QFileDialog::AcceptOpen, QStringLiteral("Abrir ajustes"), settingsFolder_);
    if (!path.isEmpty())
        openSettingsFile(path);
}

void MainWindow::compareSettingsClick()
{
    const QString path = chooseFile(this, QFileDialog::AcceptOpen,
                                    QStringLiteral("Comparar com arquivo"), settingsFolder_);
    if (!path.isEmpty())
        compareSettingsFile(path);
}

void MainWindow::saveSettingsClick()
{
    if (!askVehicleBeforeSave())
        return;
    const QString suggested =
        QDir(settingsFolder_)
            .filePath(
                QStringLiteral("ajustes_%1.zelvo").arg(QDate::currentDate().toString(Qt::ISODate)));
    const QString path =
        chooseFile(this, QFileDialog::AcceptSave, QStringLiteral("Salvar ajustes como"), suggested);
    if (!path.isEmpty())
        saveSettingsFile(path);
}

void MainWindow::openSettingsFile(const QString& path)
{
    // The bytes a file never carries come from the module at the other end; without a Ler on
    // this connection the copy holds none of its.
    if (document_.portOpen() && !document_.settingsRead()) {
        shell::showMessage(QStringLiteral("Leia os ajustes do módulo (Ler) antes de abrir um "
                                          "arquivo: o que o arquivo não traz vem do módulo."),
                           QStringLiteral("Aviso"));
        return;
    }
    const std::optional<SettingsFileContent> read = readSettingsFileOrSayWhy(path);
    if (!read)
        return;
    if (document_.hasUnwrittenChanges() &&
        shell::showMessage(
            QStringLiteral(
                "Há alterações não gravadas. Abrir o arquivo vai substituí-las. Continuar?"),
            QStringLiteral("Aviso"), shell::Buttons::YesNoDefaultNo) != QMessageBox::Yes)
        return;
    const SettingsFileContent& file = *read;
    settingsFolder_ = QFileInfo(path).absolutePath();
    document_.setVehicle(file.vehicle);
    if (document_.settingsRead()) {
        // Only what an installer sets; the module's own bytes and learnt bits stay in the copy.
        showSettings(withInstallerSettings(document_.block(), file.settings));
    } else {
        // Offline the file is all there is; Gravar stays off until a Ler replaces it.
        document_.takeFile(file.settings, file.firmware.value_or(QString()));
        showSettings(file.settings);
    }
}

std::optional<SettingsFileContent> MainWindow::readSettingsFileOrSayWhy(const QString& path)
{
    SettingsFileReading reading = refuseOutOfRange(loadSettingsFile(path), userDecimalPoint());
    if (const auto* problem = std::get_if<SettingsFileProblem>(&reading)) {
        shell::showMessage(openFailureMessage(path, *problem), QStringLiteral("Erro!"));
        return std::nullopt;
    }
    return std::get<SettingsFileContent>(std::move(reading));
}

void MainWindow::saveSettingsFile(const QString& path)
{
    if (!checkFieldUnderEdit())
        return;
    const std::optional<SettingsBytes> encoded = encodeWindowOrSayWhy();
    if (!encoded)
        return;
    SettingsFileContent content;
    content.settings = *encoded;
    if (!document_.blockFirmware().isEmpty())
        content.firmware = document_.blockFirmware();
    // Values a module on an earlier connection held are saved with the port they came from.
    if (document_.showsPreviousModule())
        content.port = document_.blockPort();
    else if (const auto connection = document_.openConnection())
        content.port = connection->port;
    content.savedAt = QDateTime::currentDateTime();
    content.vehicle = document_.vehicle();
    if (const std::optional<QString> reason =
            ::saveSettingsFile(path, content, userDecimalPoint())) {
        shell::showMessage(saveFailureMessage(path, *reason), QStringLiteral("Erro!"));
        return;
    }
    settingsFolder_ = QFileInfo(path).absolutePath();
}
