#pragma once

#include "BoxAnswerer.h"
#include "FrameFeed.h"
#include "SettingsOracle.h"
#include "SoakCounters.h"
#include "Step.h"

#include <span>
#include <vector>

// Checks each step of the soak once its operation has ended: the requests the device received
// go through the oracle, which counts bytes written other than the window meant; a Gravar or a
// mixture write is classed by whether the device stored it and whether the tool confirmed it;
// the tool's copy of the block after a settings read it took for good, and the device's
// memory, are compared with what the device must hold. Writes into a module changed behind the
// port before the window read it, and a learning shown complete that never started, are
// counted. Also counts the faults the step's replies got and the boxes the tool showed.
class SettingsDocument;

class StepAudit {
public:
    StepAudit(const sim::SimulatedDevice& device, const SettingsDocument& document,
              SettingsOracle& oracle, SoakCounters& counters);

    void finish(const Step& step, const std::vector<BoxAnswerer::Answer>& answers);

private:
    void countBoxes(std::span<const BoxAnswerer::Answer> boxes);
    void countFaults(const Step& step, std::size_t replies);
    void countOutcome(const std::string& what, bool meant, bool stored, bool confirmed,
                      std::size_t bytes);
    void compare(const char* what, const char* counter, const SettingsBytes& block);

    const sim::SimulatedDevice& device_;
    const SettingsDocument& document_;
    SettingsOracle& oracle_;
    SoakCounters& counters_;
    FrameFeed feed_;
};
