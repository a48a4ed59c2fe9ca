#pragma once

#include "ComPortDevices.h"

#include <vector>

// The devices of Windows' Ports class present now (serial and parallel), with what their
// drivers tell, through SetupAPI. Empty where the system keeps its COM ports outside that class,
// as Wine does.
std::vector<ComPortDevice> setupApiPortDevices();
