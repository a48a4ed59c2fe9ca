// Arquivo > Conectar a <porta>: one step back to the adapter last connected through, as OK in
// the port window on it, and only while that same adapter is listed.

#include "MainWindow.h"
#include "PortWindow.h"

#include "GuardedConnect.h"

#include <QAction>
#include <QMenu>

void MainWindow::connectReconnectAction()
{
    showReconnectAction();
    shell::connectHandler(portWindow_, &PortWindow::portsListed, this,
                          &MainWindow::showReconnectAction);
    shell::connectHandler(portWindow_, &PortWindow::connectionReplaced, this,
                          &MainWindow::showReconnectAction);
    // The list looked at anew whenever the menu opens: the adapter may come or go meanwhile.
    shell::connectHandler(menu_.file, &QMenu::aboutToShow, portWindow_, &PortWindow::listPorts);
    shell::connectHandler(menu_.reconnect, &QAction::triggered, this, &MainWindow::reconnectClick);
}

void MainWindow::showReconnectAction()
{
    const QString port = portWindow_->lastAdapterPort();
    menu_.reconnect->setText(port.isEmpty()
                                 ? QStringLiteral("Conectar ao último adaptador")
                                 : QStringLiteral("Conectar a %1")
                                       .arg(QString(port).replace(u'&', QStringLiteral("&&"))));
    // Never while an operation waits for the module: its lock gives the action back.
    menu_.reconnect->setEnabled(!port.isEmpty() && !busy());
}

void MainWindow::reconnectClick()
{
    if (const QString port = portWindow_->lastAdapterPort(); !port.isEmpty())
        portWindow_->pressOkOn(port);
}
