#pragma once

#include "SettingsCodec.h"

class QLineEdit;
namespace Ui {
class TMainForm;
}

// The main window's edit that shows a settings field.
QLineEdit* settingEdit(Ui::TMainForm& ui, SettingField field);
