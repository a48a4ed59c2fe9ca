#pragma once

#include "Fault.h"
#include "SettingsBlock.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// What the device's 25 setting bytes must hold, worked out from the requests it received: a
// WriteSettings stores its bytes, ProgramMode 0 clears the two learnt bits, and a learning
// procedure started since may set its own bit when it ends. The soak says beforehand what the
// window is about to send, and every write the device accepted is held against that; the
// bytes the window neither shows nor changes must go back as the device holds them. Once the
// cable went to another car, any write that reaches the device before the window has read the
// new module's block is the first car's bytes over the second's.
class SettingsOracle {
public:
    struct Writes {
        std::size_t blocks = 0;            // WriteSettings of the whole block, retries included
        std::size_t mixtures = 0;          // WriteSettings of the mixture byte alone
        std::size_t wrongBytes = 0;        // bytes written other than meant
        std::size_t damagedFrames = 0;     // requests that arrived with a bad CRC
        std::size_t unheard = 0;           // requests under a zero burst, which the device ignored
        std::size_t intoChangedModule = 0; // writes stored since a module change, before a read
        std::size_t learningsStarted = 0;  // learning procedures the device started
        std::size_t settingsReads = 0;     // ReadSettings of the whole block the device heard
    };

    explicit SettingsOracle(const SettingsBytes& initial) : expected_(initial) {}

    // Gravar is about to send block, the programming dialog the mixture byte. Each holds
    // until endStep(); a write that nobody announced is held against the memory as it is.
    void expectBlock(const SettingsBytes& block) { block_ = block; }
    void expectMixture(std::uint8_t byte) { mixture_ = byte; }
    void endStep();

    // Takes the requests the device received, in order, and faults, the plan of their replies:
    // the simulator gives each request with a valid CRC the next fault of the plan, and does not
    // hear one whose fault is a zero burst.
    Writes apply(const std::vector<std::vector<std::uint8_t>>& frames,
                 const std::vector<sim::Fault>& faults);

    // Another module is behind the port now, device being its memory.
    void changeModule(const SettingsBytes& device);
    // The window has taken the device's block as it is: writes are the window's own again.
    void windowRead() { moduleChanged_ = false; }

    // Bytes of block (the device's memory, or a copy read from it) that differ from what the
    // device must hold; a bit that a procedure started since may have set is no difference.
    std::size_t differences(const SettingsBytes& block) const;

    // Takes the device's memory as it now is: the bits its procedures have set, or, after
    // differences were counted, everything, so that one fault is not counted at every step.
    void accept(const SettingsBytes& device) { expected_ = device; }
    const SettingsBytes& expected() const { return expected_; }

private:
    std::size_t write(std::uint16_t address, const std::uint8_t* data, std::size_t count);
    void program(std::uint8_t procedure);

    SettingsBytes expected_;
    std::uint8_t mayLearn_ = 0; // feature bits the device may still set by itself
    std::optional<SettingsBytes> block_;
    std::optional<std::uint8_t> mixture_;
    bool moduleChanged_ = false;
};
