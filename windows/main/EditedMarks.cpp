#include "EditedMarks.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char EditedProperty[] = "zelvoEdited";
constexpr char OwnPaletteProperty[] = "zelvoOwnPalette";
const QColor EditedTint(0xFF, 0xF1, 0xB8); // a light amber, readable under the black text

} // namespace

void markEdited(QWidget& widget, bool edited)
{
    if (isMarkedEdited(widget) == edited)
        return;
    widget.setProperty(EditedProperty, edited);
    if (!edited) {
        widget.setPalette(widget.property(OwnPaletteProperty).value<QPalette>());
        widget.setAutoFillBackground(false);
        return;
    }
    widget.setProperty(OwnPaletteProperty, QVariant::fromValue(widget.palette()));
    // An edit's text area and a check box's square are painted with Base; a check box also
    // fills its own rectangle, caption included.
    QPalette tinted = widget.palette();
    tinted.setColor(QPalette::Base, EditedTint);
    const bool isEdit = qobject_cast<QLineEdit*>(&widget) != nullptr;
    if (!isEdit)
        tinted.setColor(QPalette::Window, EditedTint);
    widget.setPalette(tinted);
    widget.setAutoFillBackground(!isEdit);
}

bool isMarkedEdited(const QWidget& widget)
{
    return widget.property(EditedProperty).toBool();
}
