#include "TitleBar.h"

#include <QFontMetrics>
#include <QWidget>

namespace shell {
namespace {

// Room for three title-bar buttons and the padding around them.
constexpr int TitleBarButtonsRoom = 116;

} // namespace

int titleBarWidth(const QWidget& window)
{
    QFont titleFont = window.font();
    titleFont.setBold(true);
    if (titleFont.pointSizeF() > 0)
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    else
        titleFont.setPixelSize(titleFont.pixelSize() * 5 / 4);
    return QFontMetrics(titleFont).horizontalAdvance(window.windowTitle()) + TitleBarButtonsRoom;
}

} // namespace shell
