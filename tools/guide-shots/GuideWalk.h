#pragma once

#include "Tour.h"

#include <QString>

#include <vector>

class ToolWindows;

// The user guide's walk, as an installer goes: a port name that names no port and the message
// that says so, the port window with its list dropped down and an item's tooltip, connecting, the
// main window with the settings read and the live values running, the programming dialog and the
// progress window of the MAP learning.
std::vector<Tour::Step> guideWalk(ToolWindows& windows, const QString& port);
