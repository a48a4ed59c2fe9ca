#pragma once

#include <QMessageBox>
#include <QString>

namespace shell {

// YesNoDefaultNo: for a question whose Yes cannot be undone, so that Enter answers No.
enum class Buttons { Ok, YesNo, YesNoDefaultNo };

// Shows an application-modal box with text and caption and waits for it to close. No icon
// unless one is asked for, and none on the buttons; with the Portuguese translation loaded
// the buttons read "OK", "Sim" and "Não". Returns the button pressed (Ok, Yes or No; No when
// a Yes/No box is closed with Escape). The window that was active before gets the activation
// back, which Qt does not do on its own without a window manager.
QMessageBox::StandardButton showMessage(const QString& text, const QString& caption,
                                        Buttons buttons = Buttons::Ok,
                                        QMessageBox::Icon icon = QMessageBox::NoIcon);

// The same with an OK button and, below text, detail: what caused the failure that text
// reports and what to do about it.
void showDetailedMessage(const QString& text, const QString& detail, const QString& caption);

} // namespace shell
