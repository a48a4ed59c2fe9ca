#pragma once

#include <QString>

class QLabel;
class QWidget;

// Text from outside the program (a port's or a file's name, what a USB adapter or another
// program calls itself, a file's vehicle record) is data. Qt takes any string that looks like
// markup for rich text, and an <img> in it reads the file it names: a FIFO blocks the GUI
// thread, /dev/zero eats the memory.
namespace shell {

// A label that shows text exactly as written.
QLabel* plainLabel(const QString& text, QWidget* parent);

// A tooltip that shows text exactly as written. Qt has no plain mode for tooltips: a text it
// would take for markup becomes rich text that spells it out; any other is left as it is.
QString plainToolTip(const QString& text);

} // namespace shell
