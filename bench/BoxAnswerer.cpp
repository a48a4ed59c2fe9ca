/*
 * Turns the choice made for a message box into a real click and records the button finally used.
 */
#include "BoxAnswerer.h"

#include <QAbstractButton>

void BoxAnswerer::press(QMessageBox* box)
{
    QMessageBox::StandardButton wanted = choice_(*box);
    QAbstractButton* button = box->button(wanted);
    if (button == nullptr) {
        wanted = QMessageBox::Ok;
        button = box->button(wanted);
    }
    if (button == nullptr && !box->buttons().isEmpty()) {
        button = box->buttons().front();
        wanted = box->standardButton(button);
    }
    // A box without buttons is still recorded, as Ok, but nothing is clicked.
    answers_.push_back(
        {box->windowTitle(), box->text(), box->icon(), wanted, std::chrono::steady_clock::now()});
    if (button != nullptr)
        button->click();
}
