#pragma once

class QWidget;

// The tint of a field or switch whose value the device does not hold yet: edited, or opened
// from a file, and not written. The widget's own palette comes back when the mark goes.
void markEdited(QWidget& widget, bool edited);
bool isMarkedEdited(const QWidget& widget);
