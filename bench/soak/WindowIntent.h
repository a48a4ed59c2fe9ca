#pragma once

#include "SettingsBlock.h"

class SettingsDocument;

#include <cstdint>
#include <optional>

class MainWindow;
class ProgrammingDialog;

// What the windows are about to send, worked out from what they show, so that the soak can
// tell the oracle before it clicks.

// The block Gravar builds: the tool's copy of the device's block with every field and the
// idle speed in it, each as Ler read it while it shows what Ler put there and encoded
// otherwise, and featureFlags_ in front, whose bits 0 to 3 Gravar takes from the device.
// Nothing when a text does not encode, for Gravar then sends nothing.
std::optional<SettingsBytes> blockFromWindow(MainWindow& main, const SettingsDocument& document);

// The byte the programming dialog writes for the mixture: the correction for the selected
// ethanol share at the main window's maximum correction, in 1/64 %. The ends of the scale are
// 1 % and the maximum less 1 %.
std::optional<std::uint8_t> mixtureByteFromDialog(MainWindow& main, ProgrammingDialog& dialog);
