/*
 * Answers each request from a settings block, a RAM image computed for the moment asked about, and
 * a version. No timer ends a learning run: answer, setSettings and changeModule first call settle,
 * which books a finished run into settings byte 0, while settingsAt works out the same result
 * without storing it.
 */
#include "DeviceModel.h"

#include "DeviceCommands.h"
#include "EngineModel.h"
#include "OtherModule.h"

#include <algorithm>

namespace sim {
namespace {

// Reads count bytes from address on, where byte i of memory has address first + i and
// addresses outside memory read as 0.
template <std::size_t Size>
std::vector<std::uint8_t> readWindow(const std::array<std::uint8_t, Size>& memory,
                                     std::size_t first, std::size_t address, std::size_t count)
{
    std::vector<std::uint8_t> bytes(count, 0);
    // The lower bound is tested before the unsigned subtraction can wrap. With first 1 and Size
    // 25, three bytes from address 24 are memory[23], memory[24] and 0.
    for (std::size_t i = 0; i < count; ++i)
        if (address + i >= first && address + i - first < Size)
            bytes[i] = memory[address + i - first];
    return bytes;
}

} // namespace

DeviceModel::DeviceModel(std::uint32_t engineSeed, LearningDurations durations)
    : engineSeed_(engineSeed), procedure_(durations)
{
}

std::optional<std::vector<std::uint8_t>> DeviceModel::answer(const Request& request,
                                                             std::chrono::milliseconds now)
{
    settle(now);
    switch (request.command) {
    case ReadRam:
        // A read's data bytes matter only by their number, which sets the reply's length.
        return readWindow(ramAt(now), 0, request.address, request.data.size());
    case ReadSettings:
        return readWindow(settings_, exchange::SettingsAddress, request.address,
                          request.data.size());
    case ReadVersion:
        return std::vector<std::uint8_t>{version_.major, version_.minor};
    case WriteSettings:
        writeSettings(request);
        return std::vector<std::uint8_t>{};
    case ProgramMode:
        if (!program(request, now))
            return std::nullopt;
        return std::vector<std::uint8_t>{};
    default:
        return std::nullopt;
    }
}

SettingsBlock DeviceModel::settingsAt(std::chrono::milliseconds now) const
{
    SettingsBlock settings = settings_;
    settings[0] |= procedure_.learntBy(now);
    return settings;
}

void DeviceModel::setSettings(const SettingsBlock& settings, std::chrono::milliseconds now)
{
    // Retires a finished run, whose bit would otherwise be added to the new block; a run still in
    // progress goes on and adds its bit later.
    settle(now);
    settings_ = settings;
}

void DeviceModel::changeModule(std::chrono::milliseconds now)
{
    settle(now);
    procedure_.cancel();
    settings_ = anotherModulesSettings(settings_);
}

Ram DeviceModel::ramAt(std::chrono::milliseconds now) const
{
    Ram ram{};
    const EngineBytes engine = engineBytesAt(now, engineSeed_);
    std::copy(engine.begin(), engine.end(), ram.begin() + EngineFirstAddress);
    ram[exchange::ProgramStatusAddress] = procedure_.statusAt(now);
    return ram;
}

void DeviceModel::settle(std::chrono::milliseconds now)
{
    if (const std::uint8_t learnt = procedure_.learntBy(now)) {
        settings_[0] |= learnt;
        // Without this the bit would return at the next call, even after a write or ProgramReset
        // had cleared it.
        procedure_.cancel();
    }
}

void DeviceModel::writeSettings(const Request& request)
{
    for (std::size_t i = 0; i < request.data.size(); ++i) {
        // Below SettingsAddress this wraps to a huge value, so such bytes are skipped, as are
        // those past the block's end.
        const std::size_t index = request.address + i - exchange::SettingsAddress;
        if (request.address + i >= exchange::SettingsAddress && index < settings_.size() &&
            !kept_[index])
            settings_[index] = request.data[i];
    }
    // Counts requests, not bytes: a write that stored nothing counts too.
    ++writesAccepted_;
}

bool DeviceModel::program(const Request& request, std::chrono::milliseconds now)
{
    if (request.data.empty())
        return false;
    switch (request.data[0]) {
    case ProgramReset:
        procedure_.cancel();
        // Drops what was learnt but leaves the other bits of byte 0 alone.
        settings_[0] &= static_cast<std::uint8_t>(~(learnt::Map | learnt::LambdaRpm));
        return true;
    case ProgramLambdaRpm:
    case ProgramMap:
        procedure_.start(static_cast<ProgramProcedure>(request.data[0]), now);
        return true;
    default:
        return false;
    }
}

} // namespace sim
