/*
 * Emits its signal before opening the list, so a directly connected slot can refill it first.
 */
#include "DropDownComboBox.h"

DropDownComboBox::DropDownComboBox(QWidget* parent) : QComboBox(parent) {}

void DropDownComboBox::showPopup()
{
    Q_EMIT aboutToDropDown();
    QComboBox::showPopup();
}
