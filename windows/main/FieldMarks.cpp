#include "FieldMarks.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char EditedProperty[] = "zelvoEdited";
constexpr char PreviousModuleProperty[] = "zelvoPreviousModule";
constexpr char OwnPaletteProperty[] = "zelvoOwnPalette";
const QColor EditedTint(0xFF, 0xF1, 0xB8); // a light amber, readable under the black text
const QColor PreviousModuleText(0x80, 0x80, 0x80);

} // namespace

void markField(QWidget& widget, FieldMarks marks)
{
    const FieldMarks was = fieldMarks(widget);
    if (was == marks)
        return;
    if (was == FieldMarks{})
        widget.setProperty(OwnPaletteProperty, QVariant::fromValue(widget.palette()));
    widget.setProperty(EditedProperty, marks.edited);
    widget.setProperty(PreviousModuleProperty, marks.previousModule);
    const auto own = widget.property(OwnPaletteProperty).value<QPalette>();
    if (marks == FieldMarks{}) {
        widget.setPalette(own);
        widget.setAutoFillBackground(false);
        return;
    }
    // An edit's text area and a check box's square are painted with Base; a check box also
    // fills its own rectangle, caption included, and writes its caption in WindowText.
    const bool isEdit = qobject_cast<QLineEdit*>(&widget) != nullptr;
    QPalette marked = own;
    if (marks.edited) {
        marked.setColor(QPalette::Base, EditedTint);
        if (!isEdit)
            marked.setColor(QPalette::Window, EditedTint);
    }
    if (marks.previousModule)
        marked.setColor(isEdit ? QPalette::Text : QPalette::WindowText, PreviousModuleText);
    widget.setPalette(marked);
    widget.setAutoFillBackground(marks.edited && !isEdit);
}

FieldMarks fieldMarks(const QWidget& widget)
{
    return {widget.property(EditedProperty).toBool(),
            widget.property(PreviousModuleProperty).toBool()};
}
