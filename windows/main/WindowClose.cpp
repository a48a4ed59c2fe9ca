// Closing the window with values the module does not hold yet asks first; an operation under
// way ends before the window closes.

#include "MainWindow.h"

#include "MessageBox.h"

#include <QCloseEvent>

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An operation under way ends first, its outcome reported; then the window closes.
    if (busy()) {
        closeWhenIdle_ = true;
        event->ignore();
        return;
    }
    if (document_.hasUnwrittenChanges() &&
        shell::showMessage(QStringLiteral("Há alterações não gravadas. Sair mesmo assim?"),
                           QStringLiteral("Aviso"),
                           shell::Buttons::YesNoDefaultNo) != QMessageBox::Yes) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
