#pragma once

#include "SimulatedDevice.h"

namespace Ui {
class TMainForm;
}

// The tool's four windows, the main one shown, connected through the port window to a
// wire-paced simulator as an installer connects: for the benchmarks that go through the
// windows. Needs the application object; throws std::runtime_error when the device does not
// answer.
class ConnectedWindows {
public:
    ConnectedWindows();
    ~ConnectedWindows();
    ConnectedWindows(const ConnectedWindows&) = delete;
    ConnectedWindows& operator=(const ConnectedWindows&) = delete;

    Ui::TMainForm& main();

    sim::SimulatedDevice device;
};
