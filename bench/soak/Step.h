#pragma once

#include "Fault.h"

#include <cstddef>
#include <vector>

// One step of the soak's user: what it did, as the audit needs to know it.
struct Step {
    enum class Kind { Ler, Gravar, Programar, Watch, Config, HangUp, PlugIn, OtherCar };

    Kind kind = Kind::Config;
    std::size_t firstBox = 0;       // boxes answered before the step began
    std::vector<sim::Fault> faults; // the plan for the step's replies, in turn
    bool settingsRead = false;      // Ler was clicked while enabled
    bool blockMeant = false;        // Gravar confirmed; the oracle holds the block
    bool mixtureMeant = false;      // the mixture confirmed; the oracle holds the byte
    int cablePulls = 0;
    int editsGivenUp = 0; // edits whose field never got the focus
    int rescues = 0;      // times the step overran and its windows were closed
};

const char* stepName(Step::Kind kind);
