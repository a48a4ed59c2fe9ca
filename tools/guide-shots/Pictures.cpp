/*
 * Takes pictures of a widget, an image or the screen and passes them to one function that writes
 * them as PNG files. The folder is shared state, so setDirectory has to be called before the first
 * picture.
 */
#include "Pictures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace pictures {
namespace {

QDir folder;

void store(const QPixmap& picture, const QString& name)
{
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qUtf8Printable(path));
        // exit only asks the event loop to end, so the return is what keeps the path from being
        // reported as written.
        QCoreApplication::exit(1);
        return;
    }
    std::printf("%s\n", qUtf8Printable(path));
    std::fflush(stdout);
}

} // namespace

void setDirectory(const QDir& directory)
{
    folder = directory;
}

void saveWindow(QWidget* window, const QString& name)
{
    store(window->grab(), name);
}

void saveImage(const QImage& image, const QString& name)
{
    store(QPixmap::fromImage(image), name);
}

void saveScreen(const QString& name, const QRect& area)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // A null area means the whole screen. One that starts at x -12 and is 424 wide is cut to 412
    // from x 0.
    const QRect shot = area.isNull() ? screen->geometry() : area.intersected(screen->geometry());
    store(screen->grabWindow(0, shot.x(), shot.y(), shot.width(), shot.height()), name);
}

QMessageBox* messageBox(const QString& caption)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return box != nullptr && box->isVisible() && box->windowTitle() == caption ? box : nullptr;
}

void clickLater(QAbstractButton* button)
{
    QTimer::singleShot(0, button, &QAbstractButton::click);
}

} // namespace pictures
