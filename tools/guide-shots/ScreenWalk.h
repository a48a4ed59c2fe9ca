#pragma once

#include "Tour.h"

#include <QString>

#include <vector>

class ToolWindows;

// The whole screen as the tool starts with --port: the main window where it was placed and the
// version message over it, saved as name.
std::vector<Tour::Step> screenWalk(ToolWindows& windows, const QString& port, const QString& name);
