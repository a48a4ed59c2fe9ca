#pragma once

// The generated window classes: Ui::MainWindow (a QMainWindow), Ui::PortWindow,
// Ui::ProgrammingDialog and Ui::ProgressWindow (QDialogs). Include this header rather than a
// ui_*.h: a target whose AUTOUIC sees a ui_*.h include looks for the .ui file beside its own
// sources and fails.
#include "ui_MainWindow.h"
#include "ui_PortWindow.h"
#include "ui_ProgrammingDialog.h"
#include "ui_ProgressWindow.h"
