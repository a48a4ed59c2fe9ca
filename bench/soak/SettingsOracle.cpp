/*
 * Keeps a model of the device's setting bytes and judges the received requests by it.
 * expectBlock() and expectMixture() store what is meant; apply() then replays the frames in order,
 * and write() and program() carry each one into expected_ and mayLearn_. differences() compares a
 * block with that model. endStep() has to follow apply(), because it drops the announced values
 * that write() judges by.
 */
#include "SettingsOracle.h"

#include "Crc8.h"
#include "DeviceCommands.h"
#include "DeviceMemory.h"

#include <array>

namespace {

// What the tool carries through a Gravar without giving it a meaning (SettingsBlock.h), and
// the feature bits it writes as the device holds them.
constexpr std::array<std::size_t, 8> CarriedBytes = {1, 6, 7, 8, 9, 10, 11, 23};
constexpr std::uint8_t CarriedFeatureBits = feature::DeviceOwned;

} // namespace

void SettingsOracle::endStep()
{
    // mayLearn_ and moduleChanged_ are kept, as a procedure or a module change can outlast the
    // step.
    block_.reset();
    mixture_.reset();
}

void SettingsOracle::changeModule(const SettingsBytes& device)
{
    expected_ = device;
    // Procedures still pending ran on the module that is gone.
    mayLearn_ = 0;
    moduleChanged_ = true;
}

SettingsOracle::Writes SettingsOracle::apply(const std::vector<std::vector<std::uint8_t>>& frames,
                                             const std::vector<sim::Fault>& faults)
{
    Writes writes;
    std::size_t replies = 0;
    for (const std::vector<std::uint8_t>& frame : frames) {
        // The overhead is tested first, so frame[4] is read only from a frame that long.
        const bool whole = frame.size() >= frame::RequestOverhead &&
                           frame.size() == frame[4] + std::size_t{frame::RequestOverhead};
        // The CRC runs over the frame and its own CRC byte, so an intact frame gives 0. A damaged
        // one uses up no fault.
        if (!whole || Crc8(frame.data(), static_cast<std::uint32_t>(frame.size())) != 0) {
            ++writes.damagedFrames;
            continue;
        }
        // Requests beyond the plan are heard. With the plan BadCrc, Zeros and three intact
        // requests, only the second goes unheard.
        const bool heard =
            replies >= faults.size() || faults[replies].kind != sim::Fault::Kind::Zeros;
        ++replies;
        if (!heard) {
            ++writes.unheard;
            continue;
        }
        // High byte first: 0x01, 0x02 is address 0x0102.
        const std::uint16_t address = static_cast<std::uint16_t>(frame[2] << 8 | frame[3]);
        const std::uint8_t count = frame[4];
        const std::uint8_t* data = frame.data() + 5;
        if (frame[1] == WriteSettings) {
            if (address == exchange::SettingsAddress && count == exchange::SettingsCount)
                ++writes.blocks;
            else if (address == exchange::MixtureAddress && count == exchange::MixtureCount)
                ++writes.mixtures;
            writes.wrongBytes += write(address, data, count);
            writes.intoChangedModule += moduleChanged_;
        } else if (frame[1] == ProgramMode && count == exchange::ProgramModeCount) {
            program(data[0]);
            writes.learningsStarted += data[0] == ProgramLambdaRpm || data[0] == ProgramMap;
        } else if (frame[1] == ReadSettings && address == exchange::SettingsAddress &&
                   count == exchange::SettingsCount) {
            ++writes.settingsReads;
        }
    }
    return writes;
}

std::size_t SettingsOracle::write(std::uint16_t address, const std::uint8_t* data,
                                  std::size_t count)
{
    // Without an announcement, a write has to repeat what the device already holds.
    SettingsBytes meant = expected_;
    if (address == exchange::SettingsAddress && count == exchange::SettingsCount && block_) {
        meant = *block_;
        for (const std::size_t carried : CarriedBytes)
            meant[carried] = expected_[carried];
        meant[settings::FeatureByte] =
            static_cast<std::uint8_t>((meant[settings::FeatureByte] & ~CarriedFeatureBits) |
                                      (expected_[settings::FeatureByte] & CarriedFeatureBits));
    }
    if (address == exchange::MixtureAddress && count == exchange::MixtureCount && mixture_)
        meant[settings::MixtureCorrection] = *mixture_;

    std::size_t wrong = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Stored as the simulator stores it: setting address a is byte a - 1.
        const std::size_t index = address + i - exchange::SettingsAddress;
        // An address below SettingsAddress wraps index round to a huge value, so both bounds are
        // tested before it is used.
        if (address + i < exchange::SettingsAddress || index >= expected_.size()) {
            ++wrong;
            continue;
        }
        // Gravar reads the learnt bits just before it writes: one that a procedure started since
        // has set is meant too.
        const std::uint8_t learnt =
            index == settings::FeatureByte ? static_cast<std::uint8_t>(mayLearn_ & data[i]) : 0;
        // With mayLearn_ 0x02, meant 0x01 and 0x03 written, bit 0x02 is masked on both sides and
        // the byte is right. Writing 0x00 where 0x02 is meant masks nothing and counts as wrong.
        wrong += (data[i] & ~learnt) != (meant[index] & ~learnt);
        // Stored even when wrong, since the device now holds it.
        expected_[index] = data[i];
    }
    return wrong;
}

void SettingsOracle::program(std::uint8_t procedure)
{
    switch (procedure) {
    case ProgramReset:
        expected_[settings::FeatureByte] &=
            static_cast<std::uint8_t>(~(learnt::Map | learnt::LambdaRpm));
        // A procedure started before the reset can no longer excuse a set bit.
        mayLearn_ = 0;
        break;
    case ProgramLambdaRpm:
        mayLearn_ |= learnt::LambdaRpm;
        break;
    case ProgramMap:
        mayLearn_ |= learnt::Map;
        break;
    default:
        break;
    }
}

std::size_t SettingsOracle::differences(const SettingsBytes& block) const
{
    std::size_t different = 0;
    // Byte 0 is compared apart, because its learnt bits may change without a write.
    for (std::size_t i = 1; i < block.size(); ++i)
        different += block[i] != expected_[i];
    const std::uint8_t changed = block[0] ^ expected_[0];
    // Only a bit that has appeared is excused. With mayLearn_ 0x02, expected 0x10 and block 0x12
    // give no difference; the other way round the lost bit counts as one.
    const std::uint8_t learnt = changed & mayLearn_ & block[0];
    different += (changed & ~learnt) != 0;
    return different;
}
