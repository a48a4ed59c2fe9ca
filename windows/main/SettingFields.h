#pragma once

#include "SettingsCodec.h"

class QLineEdit;
namespace Ui {
class MainWindow;
}

// The main window's edit that shows a settings field.
QLineEdit* settingEdit(Ui::MainWindow& ui, SettingField field);
