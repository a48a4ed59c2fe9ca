/*
 * Runs one server thread that waits for input, cuts it into frames, plans each answer in take()
 * and sends it. mutex_ guards what that thread shares with callers: the model, the faults, pacing,
 * latency and the frame and byte counts. It is released before a reply is sent, so a slow, paced
 * reply does not hold up the setters and getters. terminal_, stop_ and server_ are outside the
 * lock and change only in start() and stop().
 */
#include "SimulatedDevice.h"

#include "LineWriter.h"
#include "PseudoTerminal.h"
#include "StopSignal.h"

#include <array>
#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace sim {
namespace {

DeviceClock steadyClockFromNow()
{
    // The start time is captured once, so readings count up from about zero, and calls only read
    // it, which lets threads share the clock.
    return [start = std::chrono::steady_clock::now()] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
    };
}

} // namespace

SimulatedDevice::SimulatedDevice(SimulatorOptions options)
    : clock_(options.clock ? std::move(options.clock) : steadyClockFromNow()),
      model_(options.engineSeed, options.learning), paced_(options.pacing),
      latency_(options.replyLatency)
{
}

SimulatedDevice::~SimulatedDevice()
{
    // Destroying a std::thread that is still joinable would terminate the program.
    stop();
}

void SimulatedDevice::start()
{
    if (running())
        return;
    auto terminal = std::make_unique<PseudoTerminal>();
    auto stop = std::make_unique<StopSignal>();
    // The members are set only after the thread exists: if a step here throws, the locals clean up
    // and the device still counts as stopped. Moving the pointers leaves the objects, and so the
    // descriptors already handed to the thread, unchanged.
    server_ = std::thread(&SimulatedDevice::serve, this, terminal->master(), stop->fd());
    terminal_ = std::move(terminal);
    stop_ = std::move(stop);
}

void SimulatedDevice::stop()
{
    if (!running())
        return;
    stop_->raise();
    // The thread uses both descriptors until it ends, so it must be joined before their owners are
    // destroyed.
    server_.join();
    terminal_.reset();
    stop_.reset();
}

std::string SimulatedDevice::portName() const
{
    return terminal_ ? terminal_->portName() : std::string();
}

void SimulatedDevice::setPacing(bool paced)
{
    const std::lock_guard lock(mutex_);
    paced_ = paced;
}

void SimulatedDevice::setReplyLatency(std::chrono::microseconds latency)
{
    const std::lock_guard lock(mutex_);
    latency_ = latency;
}

void SimulatedDevice::setVersion(FirmwareVersion version)
{
    const std::lock_guard lock(mutex_);
    model_.setVersion(version);
}

void SimulatedDevice::setFault(const Fault& fault)
{
    const std::lock_guard lock(mutex_);
    standingFault_ = fault;
    // Faults still queued would otherwise go before the new standing one.
    nextFaults_.clear();
}

void SimulatedDevice::setFaultOnce(const Fault& fault)
{
    setFaultsInTurn({fault});
}

void SimulatedDevice::setFaultsInTurn(std::vector<Fault> faults)
{
    const std::lock_guard lock(mutex_);
    // Replaces whatever is still queued rather than adding to it; an empty list just clears the
    // queue.
    nextFaults_.assign(faults.begin(), faults.end());
}

SettingsBlock SimulatedDevice::settings() const
{
    const std::lock_guard lock(mutex_);
    // clock_ runs with mutex_ held, so a supplied clock must not call back into a method that
    // locks it.
    return model_.settingsAt(clock_());
}

void SimulatedDevice::setSettings(const SettingsBlock& settings)
{
    const std::lock_guard lock(mutex_);
    model_.setSettings(settings, clock_());
}

Ram SimulatedDevice::ram() const
{
    const std::lock_guard lock(mutex_);
    return model_.ramAt(clock_());
}

void SimulatedDevice::changeModule()
{
    const std::lock_guard lock(mutex_);
    model_.changeModule(clock_());
}

std::size_t SimulatedDevice::writesAccepted() const
{
    const std::lock_guard lock(mutex_);
    return model_.writesAccepted();
}

void SimulatedDevice::keepByte(std::size_t offset)
{
    const std::lock_guard lock(mutex_);
    model_.keepByte(offset);
}

std::vector<std::vector<std::uint8_t>> SimulatedDevice::receivedFrames() const
{
    const std::lock_guard lock(mutex_);
    return {frames_.begin(), frames_.end()};
}

std::size_t SimulatedDevice::bytesReceived() const
{
    const std::lock_guard lock(mutex_);
    return bytesReceived_;
}

bool SimulatedDevice::waitForFrames(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(mutex_);
    // framesTotal_ counts from construction and is not capped like the log: after 1100 frames a
    // wait for 1100 succeeds, though only 1024 are kept.
    return frameArrived_.wait_for(lock, timeout, [&] { return framesTotal_ >= count; });
}

void SimulatedDevice::serve(int master, int stop)
{
    // The parser lives as long as this thread, so half a request does not survive stop() and
    // start().
    RequestParser parser;
    std::array<std::uint8_t, 256> buffer{};
    for (;;) {
        std::array<pollfd, 2> watch{{{stop, POLLIN, 0}, {master, POLLIN, 0}}};
        if (poll(watch.data(), watch.size(), -1) < 0 && errno != EINTR)
            return;
        // Checked before the line, so a stop is not put off by requests waiting to be read.
        if (watch[0].revents != 0)
            return;
        const ssize_t received = read(master, buffer.data(), buffer.size());
        if (received < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (received <= 0) // the line died under us; cannot happen while we hold the slave
            return;
        // Taken before the lock, so waiting for another thread does not shift the reply's timing.
        const auto arrival = std::chrono::steady_clock::now();
        {
            const std::lock_guard lock(mutex_);
            bytesReceived_ += std::size_t(received);
        }
        for (const auto& frame : parser.feed({buffer.data(), std::size_t(received)}, arrival)) {
            const Answer answer = take(frame);
            // The pseudo-terminal delivers a request at once; on a wire its last byte arrives
            // one byte time per byte later, and only then can the device answer.
            const auto wireTime = LineWriter::ByteTime * static_cast<long>(frame.bytes.size());
            const auto requestEnd = answer.paced ? arrival + wireTime : arrival;
            // Returning ends the thread but leaves it joinable: running() stays true until stop()
            // is called.
            if (!LineWriter{master, stop, answer.paced}.send(answer.bursts, requestEnd))
                return;
        }
    }
}

SimulatedDevice::Answer SimulatedDevice::take(const RequestParser::Frame& frame)
{
    const std::lock_guard lock(mutex_);
    frames_.push_back(frame.bytes);
    if (frames_.size() > FrameLogLimit)
        frames_.pop_front();
    ++framesTotal_;
    frameArrived_.notify_all();

    if (!frame.crcValid)
        return {};
    const Request request = decodeRequest(frame.bytes);
    // A copy, since the queue's front is popped before the fault is used below.
    const Fault fault = nextFaults_.empty() ? standingFault_ : nextFaults_.front();
    // Under a line held low the device hears nothing: a copy of it answers, only to tell how
    // many zeros the line gives.
    std::optional<DeviceModel> deaf;
    if (fault.kind == Fault::Kind::Zeros)
        deaf.emplace(model_);
    std::optional<std::vector<std::uint8_t>> payload =
        (deaf ? *deaf : model_).answer(request, clock_());
    if (!payload)
        return {};
    // Only a request that gets an answer uses up a queued fault; bad frames and unanswered
    // requests leave it for the next one.
    if (!nextFaults_.empty())
        nextFaults_.pop_front();
    return {planReply(encodeReply(request.command, *payload), fault, latency_), paced_};
}

} // namespace sim
