// The status line's account of the link: the port and firmware, the document's link state and
// the time of the last Ler.

#include "MainWindow.h"
#include "StatusLine.h"

namespace {

QString stateText(SettingsDocument::LinkState state)
{
    using LinkState = SettingsDocument::LinkState;
    switch (state) {
    case LinkState::NotConnected:
        return QStringLiteral("Desconectado");
    case LinkState::Connected:
        return QStringLiteral("Conectado");
    case LinkState::SettingsRead:
        return QStringLiteral("Ajustes lidos");
    case LinkState::LinkLost:
        return QStringLiteral("Sem comunicação");
    }
    return {};
}

} // namespace

void MainWindow::showLinkState()
{
    statusLine_->setState(stateText(document_.linkState()));
    const std::optional<SettingsDocument::Connection> connection = document_.openConnection();
    statusLine_->setConnection(
        connection ? QStringLiteral("%1 · versão %2").arg(connection->port, connection->firmware)
                   : QString());
    if (document_.showsPreviousModule()) {
        statusLine_->setLastRead(QStringLiteral("valores do módulo anterior"));
        statusLine_->setBackupNote({}); // that module's backup, not this one's
    } else if (const std::optional<QTime> readAt = document_.readAt()) {
        statusLine_->setLastRead(QStringLiteral("Lido às %1").arg(readAt->toString(Qt::ISODate)));
    }
}
