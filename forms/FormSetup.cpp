#include "FormSetup.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaEnum>
#include <QStyle>
#include <QWidget>

namespace {

void placeWindow(QWidget* window)
{
    if (const QVariant pos = window->property("designedPos"); pos.isValid())
        window->move(pos.toPoint());
    if (const QVariant buttons = window->property("titleBarButtons");
        buttons.isValid() && !buttons.toBool())
        window->setWindowFlags(window->windowType() | Qt::CustomizeWindowHint |
                               Qt::WindowTitleHint);
}

void setStandardIcons(QWidget* window)
{
    const QMetaEnum pixmaps = QMetaEnum::fromType<QStyle::StandardPixmap>();
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const QByteArray name = button->property("standardIcon").toByteArray();
        if (name.isEmpty())
            continue;
        bool known = false;
        const int pixmap = pixmaps.keyToValue(name.constData(), &known);
        Q_ASSERT_X(known, "finishSetup", name.constData());
        if (known)
            button->setIcon(
                button->style()->standardIcon(QStyle::StandardPixmap(pixmap), nullptr, button));
    }
}

void limitComboTexts(QWidget* window)
{
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        const QVariant maxLength = combo->property("maxLength");
        if (maxLength.isValid() && combo->lineEdit())
            combo->lineEdit()->setMaxLength(maxLength.toInt());
    }
}

} // namespace

void finishSetup(QWidget* window)
{
    placeWindow(window);
    setStandardIcons(window);
    limitComboTexts(window);
}
