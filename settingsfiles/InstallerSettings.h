#pragma once

#include "SettingsBlock.h"

// What opening a settings file changes: what an installer sets, the eleven fields, the idle
// speed and the four switch bits (4 to 7 of byte 0), come from the file; the bytes the tool
// never shows (1, 2, 6 to 11, 23) and the device's learnt-status bits (0 to 3) stay those of
// the device, so that a file from another car never carries that car's mixture or learnt state
// into this one.
SettingsBytes withInstallerSettings(const SettingsBytes& device, const SettingsBytes& file);
