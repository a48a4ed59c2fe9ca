#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a window's frame goes: at its designed position when the whole frame fits the screen's
// available area there; else moved just far enough to fit. A frame taller than the area goes to
// the area's top, so that the title bar and the upper part of the window show; one wider goes to
// its left. Never resized: the window's content keeps its layout.
QPoint placedFramePosition(QPoint designed, QSize frame, const QRect& available);

// The frame that window managers put around a window before they have framed it and told us:
// generous for a title bar, so that a window placed with it still fits once framed.
inline constexpr QMargins AssumedFrameMargins{4, 32, 4, 4};

// Keeps window at designed, as placedFramePosition says, on the screen that holds designed: from
// its first showing on, and once more when the window manager has framed it and its frame is
// known. Later moves are the user's.
void keepOnScreen(QWidget* window, QPoint designed);
