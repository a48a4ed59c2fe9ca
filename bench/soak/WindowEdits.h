#pragma once

#include "SettingsCodec.h"

#include <QString>

#include <optional>
#include <random>

class QAbstractButton;
struct MainWindowWidgets;

// The soak user's edits of the main window, as an installer makes them.

// A settings field of the main window that takes input now (its group switched on), at
// random; nothing when none does.
std::optional<SettingField> randomEnabledField(const MainWindowWidgets& ui, std::mt19937& random);

// A text for field: a number within its entry range when valid, the maximum correction
// bounding the mixture; otherwise letters or a number just past the range.
QString randomEntry(const MainWindowWidgets& ui, SettingField field, std::mt19937& random,
                    bool valid);

// A switch, an idle-speed step or the RPM factor button that is enabled now, at random; null
// when the one picked is not.
QAbstractButton* randomControl(const MainWindowWidgets& ui, std::mt19937& random);
