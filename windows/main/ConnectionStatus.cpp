// The status line's account of the connection: the port and firmware, the window's state and
// the time of the last Ler.

#include "DeviceSession.h"
#include "MainWindow.h"
#include "StatusLine.h"

#include <QTime>

namespace {

QString stateText(MainWindow::LinkState state)
{
    switch (state) {
    case MainWindow::LinkState::NotConnected:
        return QStringLiteral("Desconectado");
    case MainWindow::LinkState::Connected:
        return QStringLiteral("Conectado");
    case MainWindow::LinkState::SettingsRead:
        return QStringLiteral("Ajustes lidos");
    case MainWindow::LinkState::LinkLost:
        return QStringLiteral("Sem comunicação");
    }
    return {};
}

} // namespace

void MainWindow::setLinkState(LinkState state)
{
    linkState_ = state;
    statusLine_->setState(stateText(state));
    const std::optional<ModuleModel::Connection>& connection = model_.connection();
    statusLine_->setConnection(
        connection && session_.portOpen()
            ? QStringLiteral("%1 · versão %2").arg(connection->port, connection->firmware)
            : QString());
    if (state == LinkState::SettingsRead)
        statusLine_->setLastRead(
            QStringLiteral("Lido às %1").arg(QTime::currentTime().toString(Qt::ISODate)));
    else if (model_.showsPreviousModule()) {
        statusLine_->setLastRead(QStringLiteral("valores do módulo anterior"));
        statusLine_->setBackupNote({}); // that module's backup, not this one's
    }
}
