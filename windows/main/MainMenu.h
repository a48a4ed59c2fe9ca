#pragma once

class QAction;
class QMainWindow;
class QMenu;

// The main window's menu bar. Its mnemonics (Alt+A, Alt+X, Alt+J) keep clear of the window's
// buttons (Alt+C, P, L, G, S), and within a menu each letter is used once.
struct MainMenu {
    QMenu* file;           // &Arquivo
    QAction* autoConnect;  // Conectar automaticamente, Ctrl+K; first
    QAction* reconnect;    // Conectar a <porta>, Ctrl+Shift+K: the last adapter
    QAction* openSettings; // Abrir a&justes…, Ctrl+O
    QAction* saveSettings; // Sa&lvar ajustes como…, Ctrl+S
    QAction* compare;      // C&omparar com arquivo…
    QAction* vehicle;      // &Dados do veículo…
    QAction* backups;      // &Backups…
    QAction* report;       // Rela&tório…: the customer's report as a PDF
    QAction* print;        // &Imprimir…, Ctrl+P: the same report on a printer
    QAction* logValues;    // Registrar valores…, Ctrl+R; checked while a log records
    QAction* openLog;      // Abrir registro…
    QAction* quit;         // Sair, last
    QMenu* view;           // E&xibir
    QAction* chart;        // Gráfico, Ctrl+G
    QMenu* help;           // A&juda
    QAction* guide;        // &Guia do usuário, F1
    QAction* about;        // Sobre
};

// Builds the menu bar of window. Sair closes the window and Sobre shows the About box; the
// other actions are for whoever provides them to connect.
MainMenu buildMainMenu(QMainWindow& window);
