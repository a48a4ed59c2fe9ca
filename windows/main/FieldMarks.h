#pragma once

class QWidget;

// How a field or switch is marked: tinted while its value is one the module does not hold yet
// (edited, or opened from a file, and not written); its text greyed while it shows what a module
// on an earlier connection held. The widget's own palette comes back when the marks go.
struct FieldMarks {
    bool edited = false;
    bool previousModule = false;
    friend bool operator==(const FieldMarks&, const FieldMarks&) = default;
};

void markField(QWidget& widget, FieldMarks marks);
FieldMarks fieldMarks(const QWidget& widget);
inline bool isMarkedEdited(const QWidget& widget)
{
    return fieldMarks(widget).edited;
}
