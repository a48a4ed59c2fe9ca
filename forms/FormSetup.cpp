/*
 * Applies the dynamic properties a form carries, in four passes that finishSetup runs over a
 * window already built. A widget without the property a pass looks for is left as it is. Children
 * are found at the time of the call, so widgets added later are not reached.
 */
#include "FormSetup.h"

#include "WindowPlacement.h"

#include <QAbstractButton>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLineEdit>
#include <QMetaEnum>
#include <QPalette>
#include <QStyle>
#include <QWidget>

namespace {

void placeWindow(QWidget* window)
{
    if (const QVariant pos = window->property("designedPos"); pos.isValid())
        keepOnScreen(window, pos.toPoint());
    // An unset property would also convert to false, hence the isValid test. The flags are rebuilt
    // from the window type alone, dropping earlier hints, and setWindowFlags hides a window
    // already visible.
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
        // Release builds leave the assertion out, so an unknown name must be stopped here; the
        // button then keeps the icon it had.
        if (known)
            button->setIcon(
                button->style()->standardIcon(QStyle::StandardPixmap(pixmap), nullptr, button));
    }
}

void limitComboTexts(QWidget* window)
{
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        const QVariant maxLength = combo->property("maxLength");
        // Only an editable combo box has a line edit; for the others lineEdit() is null.
        if (maxLength.isValid() && combo->lineEdit())
            combo->lineEdit()->setMaxLength(maxLength.toInt());
    }
}

// One walk over the window: parents come before their children, so a child's size replaces the
// one it inherits.
void setTextLooks(QWidget* window)
{
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren leaves out the window itself, whose size and colour must be set before those of
    // its children.
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        if (const QVariant pixels = widget->property("pixelSize"); pixels.isValid()) {
            QFont font = widget->font();
            font.setPixelSize(pixels.toInt());
            widget->setFont(font);
        }
        if (const QVariant colour = widget->property("textColor"); colour.isValid()) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::WindowText, colour.value<QColor>());
            palette.setColor(QPalette::Text, colour.value<QColor>());
            widget->setPalette(palette);
        }
    }
}

} // namespace

void finishSetup(QWidget* window)
{
    placeWindow(window);
    setStandardIcons(window);
    limitComboTexts(window);
    setTextLooks(window);
}
