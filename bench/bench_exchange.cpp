// One exchange against the wire-paced simulator, over the physical floor of the same exchange:
// request and reply bytes at 10 bits each at 19200 baud, plus the 20 ms of quiet that ends a
// reply. Prints one line per figure: "name: value unit (target ...)".

#include "CountingAllocator.h"
#include "DeviceCommands.h"
#include "FrameLink.h"
#include "SimulatedDevice.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr double ByteSeconds = 10.0 / 19200.0;
constexpr double QuietGapSeconds = 0.020;

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct Figure {
    std::string name;
    double value;
    const char* unit;
    const char* target;
};
std::vector<Figure> figures;

void exchangeOverFloor(benchmark::State& state, const char* name, std::uint8_t command,
                       std::uint16_t address, std::uint8_t count)
{
    sim::SimulatedDevice device; // paced like the wire
    device.start();
    FrameLink link{makeSystemSerialPort()};
    if (!link.OpenPort(device.portName())) {
        state.SkipWithError("cannot open the simulator's port");
        return;
    }
    std::array<std::uint8_t, frame::MaxRequestData> buffer{};
    const auto data = std::span(buffer).first(count);
    link.ExchangeFrame(command, address, count, data); // warm-up

    const std::size_t replyBytes = count + frame::ReplyOverhead;
    const double floorSeconds =
        (count + frame::RequestOverhead + replyBytes) * ByteSeconds + QuietGapSeconds;

    std::size_t exchanges = 0;
    const std::size_t allocationsBefore = allocationsOnThisThread();
    const double cpuBefore = threadCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!link.ExchangeFrame(command, address, count, data)) {
            state.SkipWithError("exchange failed");
            return;
        }
        ++exchanges;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count() /
        exchanges;
    const double cpu = (threadCpuSeconds() - cpuBefore) / exchanges;
    const double allocations =
        static_cast<double>(allocationsOnThisThread() - allocationsBefore) / exchanges;

    state.counters["floor_ms"] = floorSeconds * 1e3;
    state.counters["ratio"] = wall / floorSeconds;
    state.counters["cpu_us"] = cpu * 1e6;
    state.counters["allocs"] = allocations;
    figures.push_back({std::string(name) + "_over_floor", wall / floorSeconds, "x", "<= 1.05"});
    figures.push_back({std::string(name) + "_cpu", cpu * 1e6, "us", "-"});
    figures.push_back({std::string(name) + "_allocations", allocations, "per exchange", "0"});
}

void ReadSettingsExchange(benchmark::State& state)
{
    exchangeOverFloor(state, "read_settings", ReadSettings, exchange::SettingsAddress,
                      exchange::SettingsCount);
}

void ReadRamExchange(benchmark::State& state)
{
    exchangeOverFloor(state, "read_ram", ReadRam, exchange::LiveWindowPeriodic,
                      exchange::LiveWindowCount);
}

} // namespace

BENCHMARK(ReadSettingsExchange)->Iterations(60)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRamExchange)->Iterations(60)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Figure& f : figures)
        std::printf("%s: %.3f %s (target %s)\n", f.name.c_str(), f.value, f.unit, f.target);
    return 0;
}
