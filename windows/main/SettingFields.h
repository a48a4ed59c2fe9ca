#pragma once

#include "SettingsCodec.h"

#include <cstdint>

class QCheckBox;
class QLineEdit;
namespace Ui {
class MainWindow;
}

// The main window's edit that shows a settings field.
QLineEdit* settingEdit(Ui::MainWindow& ui, SettingField field);
// The main window's box that shows a switch bit of the feature byte.
QCheckBox* switchBox(Ui::MainWindow& ui, std::uint8_t bit);
