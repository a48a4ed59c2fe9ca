// Arquivo > Dados do veículo…, and the question at the first Salvar without a car: the record
// goes into the document, which keeps it for the settings shown and for this connection's module.

#include "MainWindow.h"
#include "VehicleDialog.h"

namespace {

QString whatTheRecordIsFor(const std::optional<SettingsDocument::Connection>& connection)
{
    if (!connection)
        return QStringLiteral("Os dados vão nos arquivos de ajustes salvos. Com o módulo "
                              "conectado, vão também nos backups dos Ler.");
    return QStringLiteral("Os dados valem para o módulo conectado em %1 até a próxima conexão: "
                          "vão nos backups dos Ler e nos arquivos de ajustes salvos.")
        .arg(connection->port);
}

} // namespace

void MainWindow::vehicleClick()
{
    VehicleDialog dialog(document_.vehicle(), VehicleDialog::Purpose::Edit,
                         whatTheRecordIsFor(document_.connection()), this);
    if (dialog.exec() == QDialog::Accepted)
        document_.confirmVehicle(dialog.record());
}

bool MainWindow::askVehicleBeforeSave()
{
    if (document_.vehicle() || vehicleSkipped_)
        return true;
    VehicleDialog dialog(std::nullopt, VehicleDialog::Purpose::BeforeSave,
                         QStringLiteral("De que carro são estes ajustes? Os dados vão no arquivo; "
                                        "deixe em branco o que não souber, ou salve sem eles."),
                         this);
    switch (dialog.exec()) {
    case QDialog::Accepted:
        document_.confirmVehicle(dialog.record());
        return true;
    case VehicleDialog::Skipped:
        vehicleSkipped_ = true;
        return true;
    default:
        return false;
    }
}
