#pragma once

class QWidget;

// Carries out what a window's .ui file records but uic leaves undone. Call it once, right after
// setupUi(window), before the window is shown. It reads these dynamic properties:
//   on the window  "designedPos"      (QPoint) screen position of the window's frame;
//                  "titleBarButtons"  (bool)   false: a title bar without close box or menu;
//   on a button    "standardIcon"     (name of a QStyle::StandardPixmap) the style's picture;
//   on a combo box "maxLength"        (int)    most characters its editable text takes.
// Fonts and colours need no call: each .ui carries them in its style sheet.
void finishSetup(QWidget* window);
