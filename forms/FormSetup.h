#pragma once

class QWidget;

// Carries out what a window's .ui file records but uic leaves undone. Call it once, right after
// setupUi(window), before the window is shown. It reads these dynamic properties:
//   on the window  "designedPos"      (QPoint) screen position of the window's frame, kept
//                                              when the window fits the screen there
//                                              (WindowPlacement.h);
//                  "titleBarButtons"  (bool)   false: a title bar without close box or menu;
//   on a button    "standardIcon"     (name of a QStyle::StandardPixmap) the style's picture;
//   on a combo box "maxLength"        (int)    most characters its editable text takes;
//   on any widget  "pixelSize"        (int)    text height in pixels, inherited by its children
//                                              (the font property cannot say pixels);
//                  "textColor"        (QColor) colour of its text.
// Font families and styles are the widgets' own font properties. Style sheets would say all
// this too, but they slow down building and painting every widget beneath them.
void finishSetup(QWidget* window);
