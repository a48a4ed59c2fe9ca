#pragma once

#include "Tour.h"

#include <QString>

#include <vector>

class SettingsDocument;
class ToolWindows;
namespace sim {
class SimulatedDevice;
}

// The user guide's walk, as an installer goes: a port name that names no port and the message
// that says so, the port window with its list dropped down and an item's tooltip, connecting,
// the main window with the settings read, the live values running and a value log recording,
// the Arquivo menu, the car's record and the backups by car, another car's settings compared
// with the window and opened with the values that change tinted, Gravar's
// question listing the changes, the write refused once the module behind the port changed, the
// live chart of the warm-up, the programming dialog, the progress window of the MAP learning and
// the chart beside it, the replay of the log, and the question of automatic connection.
std::vector<Tour::Step> guideWalk(ToolWindows& windows, const SettingsDocument& document,
                                  sim::SimulatedDevice& device, const QString& port);
