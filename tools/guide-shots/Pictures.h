#pragma once

#include <QDir>
#include <QRect>
#include <QString>

class QAbstractButton;
class QImage;
class QMessageBox;
class QWidget;

// Where the pictures go, and the moves that the walks share.
namespace pictures {

void setDirectory(const QDir& directory);

// window as drawn, or the screen (the window manager's frames included) within area, into
// DIR/name.png; the path goes to stdout. A failure ends the application with exit code 1.
void saveWindow(QWidget* window, const QString& name);
void saveScreen(const QString& name, const QRect& area = {});
// A picture drawn by the walk itself into DIR/name.png.
void saveImage(const QImage& image, const QString& name);

// The message box on screen when its caption is caption, else null.
QMessageBox* messageBox(const QString& caption);

// Clicks button from the event loop, so that the modal loop it opens does not block the walk.
void clickLater(QAbstractButton* button);

} // namespace pictures
