#include "MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QPointer>

namespace shell {

QMessageBox::StandardButton showMessage(const QString& text, const QString& caption,
                                        Buttons buttons, QMessageBox::Icon icon)
{
    const QPointer<QWidget> previous = QApplication::activeWindow();
    QMessageBox box(icon, caption, text,
                    buttons == Buttons::Ok ? QMessageBox::Ok : QMessageBox::Yes | QMessageBox::No,
                    previous);
    box.setWindowModality(Qt::ApplicationModal);
    if (buttons == Buttons::YesNoDefaultNo)
        box.setDefaultButton(QMessageBox::No);
    // Texts may carry file names, which must never be taken for markup.
    box.setTextFormat(Qt::PlainText);
    // Some styles decorate standard buttons with icons.
    for (QAbstractButton* button : box.buttons())
        button->setIcon(QIcon());
    const auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    if (previous)
        previous->activateWindow();
    return pressed;
}

} // namespace shell
