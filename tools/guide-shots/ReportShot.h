#pragma once

#include "Tour.h"

class ToolWindows;

// The customer's report as the tool would save it then, drawn into the guide's picture
// relatorio.png, once the programming dialog has closed; the car's record is an example, as
// Dados do veículo… would give it.
Tour::Step reportStep(ToolWindows& windows);
