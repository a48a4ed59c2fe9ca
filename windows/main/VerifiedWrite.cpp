// Gravar tells what it will change before it writes, and what the device holds otherwise
// afterwards.

#include "MainWindow.h"

#include "NumberText.h"
#include "SettingChanges.h"

#include "MessageBox.h"

QString MainWindow::writeConfirmation(const SettingsBytes& toWrite) const
{
    // From the device's last Ler, which the copy holds.
    const QStringList changes = settingChanges(settingsBlock_, toWrite, userDecimalPoint());
    return QStringLiteral("Confirme Gravação dos Dados!!!!\n\n") +
           (changes.isEmpty() ? QStringLiteral("Nenhum valor alterado.") : changes.join(u'\n'));
}

void MainWindow::reportReadBackDifferences(const SettingsBytes& written,
                                           const SettingsBytes& readBack)
{
    const QStringList differing = differingValues(written, readBack);
    if (differing.isEmpty())
        return;
    shell::showMessage(QStringLiteral("Valores diferentes após a gravação: %1.")
                           .arg(differing.join(QStringLiteral(", "))),
                       QStringLiteral("Aviso!"));
}
