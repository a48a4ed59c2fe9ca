/*
 * Fills the window's menu bar from top to bottom, so the order of the calls is the order the user
 * sees. The result is a plain set of pointers that MainWindow keeps in menu_, later connecting
 * handlers to them and listing some in the input lock of Busy. It must therefore be built before
 * any of that code runs.
 */
#include "MainMenu.h"

#include "AboutText.h"
#include "GuardedConnect.h"
#include "MessageBox.h"

#include <QMainWindow>
#include <QMenuBar>

namespace {

void showAbout()
{
    shell::showMessage(shell::aboutText(), QStringLiteral("Sobre"));
}

} // namespace

MainMenu buildMainMenu(QMainWindow& window)
{
    // The menus and actions belong to Qt's parent chain under the window, so the struct owns
    // nothing and its pointers last only as long as the menu bar.
    MainMenu menu{};
    QMenuBar* bar = window.menuBar();
    menu.file = bar->addMenu(QStringLiteral("&Arquivo"));
    menu.autoConnect = menu.file->addAction(QStringLiteral("&Conectar automaticamente"));
    menu.autoConnect->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    menu.reconnect = menu.file->addAction(QString());
    menu.reconnect->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    menu.file->addSeparator();
    // The mnemonic is J because A already belongs to Abrir registro further down this menu.
    menu.openSettings = menu.file->addAction(QStringLiteral("Abrir a&justes…"));
    menu.openSettings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    menu.saveSettings = menu.file->addAction(QStringLiteral("Sa&lvar ajustes como…"));
    menu.saveSettings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    menu.compare = menu.file->addAction(QStringLiteral("C&omparar com arquivo…"));
    menu.vehicle = menu.file->addAction(QStringLiteral("&Dados do veículo…"));
    menu.backups = menu.file->addAction(QStringLiteral("&Backups…"));
    menu.file->addSeparator();
    menu.report = menu.file->addAction(QStringLiteral("Rela&tório…"));
    menu.print = menu.file->addAction(QStringLiteral("&Imprimir…"));
    menu.print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    menu.file->addSeparator();
    menu.logValues = menu.file->addAction(QStringLiteral("&Registrar valores…"));
    menu.logValues->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // Qt flips the check mark before triggered is emitted, so a handler that starts no log has to
    // clear it again.
    menu.logValues->setCheckable(true);
    menu.openLog = menu.file->addAction(QStringLiteral("&Abrir registro…"));
    menu.file->addSeparator();
    menu.quit = menu.file->addAction(QStringLiteral("&Sair"));
    // close() passes through closeEvent, which can still keep the window open.
    shell::connectHandler(menu.quit, &QAction::triggered, &window, [&window] { window.close(); });

    menu.view = bar->addMenu(QStringLiteral("E&xibir"));
    menu.chart = menu.view->addAction(QStringLiteral("&Gráfico"));
    menu.chart->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));

    menu.help = bar->addMenu(QStringLiteral("A&juda"));
    menu.guide = menu.help->addAction(QStringLiteral("&Guia do usuário"));
    menu.guide->setShortcut(QKeySequence(Qt::Key_F1));
    menu.about = menu.help->addAction(QStringLiteral("&Sobre"));
    shell::connectHandler(menu.about, &QAction::triggered, &window, showAbout);
    return menu;
}
