#pragma once

// The simulator: a Zelvo device on the far side of a pseudo-terminal. The tool opens the
// slave ("pts/N") as it would a serial port; a thread here serves the master: it cuts request
// frames out of the incoming bytes (RequestParser), answers them from the device's memory and
// procedures (DeviceModel), lets the active fault shape the reply (Fault) and writes it at
// wire speed (LineWriter). The device keeps its memory across stop() and start(), which
// stand for pulling the cable out and plugging it back in.

#include "DeviceMemory.h"
#include "DeviceModel.h"
#include "Fault.h"
#include "LearningProcedure.h"
#include "RequestParser.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace sim {

class PseudoTerminal;
class StopSignal;

// Device time since power-on; it drives the engine and the learning procedures. Called from
// several threads.
using DeviceClock = std::function<std::chrono::milliseconds()>;

struct SimulatorOptions {
    DeviceClock clock; // empty: the steady clock, from the simulator's construction
    std::uint32_t engineSeed = 1;
    LearningDurations learning;
    bool pacing = true;
    std::chrono::microseconds replyLatency{1000};
};

// start(), stop() and portName() belong to the thread that owns the simulator; everything else
// may be called from any thread, also while it serves.
class SimulatedDevice {
public:
    // The most recent request frames kept for receivedFrames().
    static constexpr std::size_t FrameLogLimit = 1024;

    explicit SimulatedDevice(SimulatorOptions options = {});
    ~SimulatedDevice();
    SimulatedDevice(const SimulatedDevice&) = delete;
    SimulatedDevice& operator=(const SimulatedDevice&) = delete;

    // Opens a new pseudo-terminal and serves it. Throws std::system_error when none can be
    // had. Does nothing when already running.
    void start();
    // Finishes the reply under way (a pending delay is cut short and its reply dropped) and
    // closes the pseudo-terminal: a tool that has the port open sees the line hang up.
    // Does nothing when stopped.
    void stop();
    bool running() const { return server_.joinable(); }
    // Relative to /dev, as "pts/3"; empty while stopped.
    std::string portName() const;

    void setPacing(bool paced);
    void setReplyLatency(std::chrono::microseconds latency);
    void setVersion(FirmwareVersion version);
    // The fault applies to every following reply until another is set; Fault{} restores
    // normal replies.
    void setFault(const Fault& fault);
    // The fault applies to the next reply only, then the standing fault returns.
    void setFaultOnce(const Fault& fault);
    // The faults apply to the next replies in turn, then the standing fault returns: Fault{}
    // then Fault{BadCrc} lets one exchange through and spoils the one after it.
    void setFaultsInTurn(std::vector<Fault> faults);

    SettingsBlock settings() const;
    void setSettings(const SettingsBlock& settings);
    // The cable goes to another car without the line noticing: DeviceModel::changeModule.
    void changeModule();
    Ram ram() const;
    std::size_t writesAccepted() const;
    // Writes leave the setting byte at offset as it is, and still are acknowledged.
    void keepByte(std::size_t offset);

    // Every complete request frame received, valid or not, as it arrived (the latest
    // FrameLogLimit of them).
    std::vector<std::vector<std::uint8_t>> receivedFrames() const;
    // Every byte read from the line, frames and noise alike.
    std::size_t bytesReceived() const;
    // Waits until count frames in all have been received; false on timeout.
    bool waitForFrames(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Answer {
        std::vector<Burst> bursts;
        bool paced = true;
    };

    void serve(int master, int stop);
    // Logs frame and, when it is a valid request, answers it.
    Answer take(const RequestParser::Frame& frame);

    const DeviceClock clock_;
    mutable std::mutex mutex_;
    mutable std::condition_variable frameArrived_;
    DeviceModel model_;
    bool paced_;
    std::chrono::microseconds latency_;
    Fault standingFault_;
    std::deque<Fault> nextFaults_;
    std::deque<std::vector<std::uint8_t>> frames_;
    std::size_t framesTotal_ = 0;
    std::size_t bytesReceived_ = 0;

    std::unique_ptr<PseudoTerminal> terminal_;
    std::unique_ptr<StopSignal> stop_;
    std::thread server_;
};

} // namespace sim
