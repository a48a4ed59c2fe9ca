// One exchange against the wire-paced simulator: over the physical floor of the same exchange
// when the device answers, and against the link's worst case when it stays silent. Ends with
// one line per figure: "name: value unit (target ...)".

#include "CountingAllocator.h"
#include "DeviceCommands.h"
#include "ExchangeLimits.h"
#include "Figures.h"
#include "FrameLink.h"
#include "SimulatedDevice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace {

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::vector<Figure> figures;

void exchangeOverFloor(benchmark::State& state, const char* name, std::uint8_t command,
                       std::uint16_t address, std::uint8_t count)
{
    sim::SimulatedDevice device; // paced like the wire
    device.start();
    FrameLink link{makeSystemSerialPort()};
    if (!link.openPort(device.portName())) {
        state.SkipWithError("cannot open the simulator's port");
        return;
    }
    std::array<std::uint8_t, frame::MaxRequestData> buffer{};
    const auto data = std::span(buffer).first(count);
    link.exchangeFrame(command, address, count, data); // warm-up

    const double floorSeconds = exchangelimits::exchangeFloorSeconds(count, count);

    // The median exchange: a noisy machine's stray delays stay out of the figure.
    std::vector<double> seconds;
    seconds.reserve(state.max_iterations); // so that only the exchanges could allocate
    const std::size_t allocationsBefore = allocationsOnThisThread();
    const double cpuBefore = threadCpuSeconds();
    for (auto _ : state) {
        const auto before = std::chrono::steady_clock::now();
        if (!link.exchangeFrame(command, address, count, data)) {
            state.SkipWithError("exchange failed");
            return;
        }
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
    }
    const auto exchanges = static_cast<double>(seconds.size());
    const double cpu = (threadCpuSeconds() - cpuBefore) / exchanges;
    const double allocations =
        static_cast<double>(allocationsOnThisThread() - allocationsBefore) / exchanges;
    const double wall = median(seconds);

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

// The longest a settings read blocks when the device has gone silent. The exchange before
// failed too, so each one drains the line first: the worst case of a failed exchange.
void SilentDeviceExchange(benchmark::State& state)
{
    sim::SimulatedDevice device;
    device.start();
    device.setFault({sim::Fault::Kind::Silent});
    FrameLink link{makeSystemSerialPort()};
    if (!link.openPort(device.portName())) {
        state.SkipWithError("cannot open the simulator's port");
        return;
    }
    constexpr std::uint8_t count = exchange::SettingsCount;
    std::array<std::uint8_t, count> data{};
    link.exchangeFrame(ReadSettings, exchange::SettingsAddress, count, data);

    double longest = 0;
    for (auto _ : state) {
        const auto before = std::chrono::steady_clock::now();
        if (link.exchangeFrame(ReadSettings, exchange::SettingsAddress, count, data)) {
            state.SkipWithError("a silent device answered");
            return;
        }
        longest = std::max(
            longest,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count());
    }
    const double worstCase = exchangelimits::exchangeWorstCaseSeconds(count);
    state.counters["worst_case_ms"] = worstCase * 1e3;
    state.counters["longest_ms"] = longest * 1e3;
    figures.push_back({"silent_exchange_over_worst_case", longest / worstCase, "x", "<= 1"});
    figures.push_back({"silent_exchange_longest", longest * 1e3, "ms", "-"});
}

} // namespace

BENCHMARK(ReadSettingsExchange)->Iterations(60)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ReadRamExchange)->Iterations(60)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SilentDeviceExchange)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const Figure& figure : figures)
        printFigure(figure);
    return 0;
}
