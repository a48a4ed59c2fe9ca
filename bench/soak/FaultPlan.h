#pragma once

#include "Fault.h"

#include <random>
#include <vector>

// The faults of a step's replies, in turn: a random mix of clean replies and every way the
// device or the line can spoil one, slow replies both within and past the link's read time, and
// zero bursts, whose requests the device does not hear.
std::vector<sim::Fault> randomFaultPlan(std::mt19937& random);

// The fault's name in the report: "silent", "bad_crc", ...; "none" for a clean reply.
const char* faultName(sim::Fault::Kind kind);
