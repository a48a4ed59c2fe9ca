#pragma once

// The generated window classes: Ui::TMainForm (a QMainWindow), Ui::TForm2, Ui::TProgramForm and
// Ui::TProgramZelvoForm (QDialogs). Include this header rather than a ui_*.h: a target whose
// AUTOUIC sees a ui_*.h include looks for the .ui file beside its own sources and fails.
//
// Each window's controls sit in a child widget "client" that covers its client area; the style
// sheet of "client" gives them their fonts and colours, so message boxes parented to the window
// keep the application's look.
#include "ui_Porta_serial.h"
#include "ui_Principal.h"
#include "ui_Program.h"
#include "ui_ZelvoProgram.h"
