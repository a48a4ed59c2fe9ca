#pragma once

#include "SoakCounters.h"

// Prints the soak's figures as "name: value unit (target ...)" lines; true when every figure
// with a target meets it.
bool printSoakReport(const SoakCounters& totals);
