/*
 * Turns each request into a Job of two halves that share one result: an exchange run against the
 * FrameLink where the executor runs it, and a finish that updates the session, emits its signals
 * and completes the future. pump() posts the front job when none is running, and finishRunning()
 * hands its result over and pumps again. The periodic live read goes through the same queue
 * without a future, and updateTicks() settles after queue changes whether its ticks run. Exchanges
 * capture copies or shared buffers, never the session itself.
 */
#include "DeviceSession.h"

#include "FrameLink.h"
#include "LinkExecutor.h"

#include <QPromise>

#include <utility>

#include <span>

namespace {

// Call this straight after the exchange: the error and the connection state are the link's at that
// moment, and the error is asked for only on failure.
RequestOutcome outcomeOf(const FrameLink& link, bool ok)
{
    return {ok, ok ? LinkError::None : link.lastError(), link.connected()};
}

// One read whose request carries buffer as it stands; an answer fills buffer and is the bytes
// of the result.
template <typename Bytes>
ReadOutcome<Bytes> readInto(FrameLink& link, DeviceCommand command, std::uint16_t address,
                            std::uint8_t count, Bytes& buffer)
{
    ReadOutcome<Bytes> read;
    const bool ok = link.exchangeFrame(command, address, count, buffer);
    // Assigns the base part alone, so the bytes stay zero unless the exchange succeeded.
    static_cast<RequestOutcome&>(read) = outcomeOf(link, ok);
    if (ok)
        read.bytes = buffer;
    return read;
}

// The count sent is the span's size narrowed to one byte, so a block must not exceed 255 bytes.
RequestOutcome writeBytes(FrameLink& link, DeviceCommand command, std::uint16_t address,
                          std::span<std::uint8_t> bytes)
{
    const bool ok =
        link.exchangeFrame(command, address, static_cast<std::uint8_t>(bytes.size()), bytes);
    return outcomeOf(link, ok);
}

} // namespace

DeviceSession::DeviceSession(std::unique_ptr<SerialPort> port)
    : DeviceSession(makeThreadExecutor(std::move(port)), SessionPacing::standard())
{
}

DeviceSession::DeviceSession(std::unique_ptr<LinkExecutor> executor, SessionPacing pacing,
                             QObject* parent)
    : QObject(parent), executor_(std::move(executor)), pacing_(std::move(pacing))
{
    pacing_.readoutTicks->setHandler([this] { liveTick(); });
}

DeviceSession::~DeviceSession()
{
    // The order matters: no tick may queue another read, and the stop request must be in before
    // the executor is destroyed, so that its exchange ends early. Clearing the queue drops the
    // unfinished promises, which cancels their futures without running any finish.
    pacing_.readoutTicks->stop();
    executor_->link().requestStop();
    pending_.clear();
    executor_.reset();
}

template <typename Result>
QFuture<Result> DeviceSession::enqueue(std::function<Result(FrameLink&)> exchange,
                                       std::function<void(const Result&)> announce)
{
    // Shared because std::function needs copyable callables and QPromise can only be moved. The
    // result is shared too, as the exchange fills it and the finish reads it afterwards.
    auto promise = std::make_shared<QPromise<Result>>();
    auto result = std::make_shared<Result>();
    promise->start();
    QFuture<Result> future = promise->future();
    pending_.push_back(
        Job{[exchange = std::move(exchange), result](FrameLink& link) { *result = exchange(link); },
            [this, promise, result, announce = std::move(announce)](bool cancelled) {
                if (cancelled) {
                    static_cast<RequestOutcome&>(*result) = {false, LinkError::Stopped, portOpen_};
                } else {
                    // The port state is brought up to date first, then the read is announced, and
                    // the future finishes last, so whoever continues on the future finds the
                    // session's state and signals already settled.
                    setPortOpen(result->portOpen);
                    if (announce)
                        announce(*result);
                }
                promise->addResult(*result);
                promise->finish();
            }});
    pump();
    return future;
}

void DeviceSession::pump()
{
    // An executor that ends an exchange inside post runs its continuation inside the loop
    // below: a request that continuation asks for waits here for the ones asked before it.
    if (pumping_)
        return;
    pumping_ = true;
    // With a threaded executor running_ stays set after post and the loop ends. With one that
    // finishes inside post, running_ is empty again and the loop takes the next job, without
    // recursion.
    while (!running_ && !pending_.empty()) {
        running_ = std::move(pending_.front());
        pending_.pop_front();
        // Nothing is under way: a stop meant for an earlier request ends here.
        executor_->link().clearStop();
        executor_->post(running_->exchange, [this] { finishRunning(); });
    }
    pumping_ = false;
    updateTicks();
}

void DeviceSession::finishRunning()
{
    // The slot is emptied before finish, whose continuation may ask for more. If B is queued and
    // A's continuation asks for C, that call starts B and leaves C behind it; the pump below then
    // finds B running.
    const Job done = std::move(*running_);
    running_.reset();
    done.finish(false);
    pump();
}

void DeviceSession::cancelPending()
{
    liveReadout_ = false;
    if (running_)
        executor_->link().requestStop();
    // The queue is emptied before any future finishes, so a request asked by a continuation lands
    // in the fresh queue and is not cancelled with the old ones.
    const std::deque<Job> cancelled = std::exchange(pending_, {});
    for (const Job& job : cancelled)
        job.finish(true);
    updateTicks();
}

QFuture<OpenResult> DeviceSession::openPort(const QString& name)
{
    // The name is converted here, on the caller's thread, so the exchange owns a plain string.
    return enqueue<OpenResult>([name = name.toStdString()](FrameLink& link) {
        OpenResult result;
        result.opened = link.openPort(name);
        if (!*result.opened) {
            result.error = LinkError::PortClosed;
            return result;
        }
        // The request's one data byte means nothing to the module, and no buffer holds a
        // version before it.
        FirmwareVersion buffer{};
        // Only the VersionRead part is assigned, which keeps opened as set above.
        static_cast<VersionRead&>(result) =
            readInto(link, ReadVersion, exchange::VersionAddress, exchange::VersionCount, buffer);
        // No module answered: a port held open would keep others from it with nobody to close it.
        if (!result.ok) {
            link.closePort();
            // readInto noted the connection before the port was closed, so the flag is corrected
            // by hand; otherwise the session would report an open port.
            result.portOpen = false;
        }
        return result;
    });
}

QFuture<RequestOutcome> DeviceSession::closePort()
{
    return enqueue<RequestOutcome>([](FrameLink& link) {
        link.closePort();
        return outcomeOf(link, true);
    });
}

QFuture<SettingsRead> DeviceSession::readSettings(const SettingsBytes& windowCopy)
{
    return enqueue<SettingsRead>([windowCopy](FrameLink& link) {
        // The capture is const inside the lambda, and the exchange needs a buffer it can fill.
        SettingsBytes buffer = windowCopy;
        return readInto(link, ReadSettings, exchange::SettingsAddress, exchange::SettingsCount,
                        buffer);
    });
}

QFuture<SettingsRead> DeviceSession::readSettings()
{
    return readSettings(SettingsBytes{});
}

QFuture<RequestOutcome> DeviceSession::writeSettings(const SettingsBytes& block)
{
    return enqueue<RequestOutcome>([block](FrameLink& link) {
        SettingsBytes data = block;
        return writeBytes(link, WriteSettings, exchange::SettingsAddress, data);
    });
}

QFuture<MixtureRead> DeviceSession::readMixture(std::uint8_t written)
{
    return enqueue<MixtureRead>([written](FrameLink& link) {
        std::array<std::uint8_t, exchange::MixtureCount> data{written};
        const bool ok = link.exchangeFrame(ReadSettings, exchange::MixtureAddress,
                                           exchange::MixtureCount, data);
        return MixtureRead{outcomeOf(link, ok), ok ? data[0] : std::uint8_t{0}};
    });
}

QFuture<RequestOutcome> DeviceSession::writeMixture(std::uint8_t mixture)
{
    return enqueue<RequestOutcome>([mixture](FrameLink& link) {
        std::array<std::uint8_t, exchange::MixtureCount> data{mixture};
        return writeBytes(link, WriteSettings, exchange::MixtureAddress, data);
    });
}

QFuture<LiveWindowRead> DeviceSession::readLiveWindow(LiveWindow window, LiveBuffer buffer)
{
    const std::uint16_t address =
        window == LiveWindow::At67 ? exchange::LiveWindowPeriodic : exchange::LiveWindowSensors;
    // Readout shares the periodic read's buffer, so an answer here also changes what the next
    // tick's request carries. Own starts from a zeroed block that lives as long as the request.
    std::shared_ptr<LiveWindowBytes> shared =
        buffer == LiveBuffer::Readout ? liveBuffer_ : std::make_shared<LiveWindowBytes>();
    return enqueue<LiveWindowRead>(
        [address, shared](FrameLink& link) {
            return readInto(link, ReadRam, address, exchange::LiveWindowCount, *shared);
        },
        [this, window](const LiveWindowRead& read) { announceLiveWindow(window, read); });
}

QFuture<ProgramStatusRead> DeviceSession::readProgramStatus(const LiveWindowBytes& pollBuffer)
{
    return enqueue<ProgramStatusRead>([pollBuffer](FrameLink& link) {
        ProgramStatusBytes buffer{pollBuffer[0], pollBuffer[1]};
        return readInto(link, ReadRam, exchange::ProgramStatusAddress, exchange::ProgramStatusCount,
                        buffer);
    });
}

QFuture<RequestOutcome> DeviceSession::programMode(ProgramProcedure procedure)
{
    return enqueue<RequestOutcome>([procedure](FrameLink& link) {
        std::array<std::uint8_t, exchange::ProgramModeCount> data{procedure};
        return writeBytes(link, ProgramMode, exchange::ProgramModeAddress, data);
    });
}

void DeviceSession::startLiveReadout()
{
    liveReadout_ = true;
    updateTicks();
}

void DeviceSession::stopLiveReadout()
{
    liveReadout_ = false;
    updateTicks();
}

void DeviceSession::liveTick()
{
    // The previous read still under way: this tick is skipped, as a blocked timer would skip it.
    if (running_)
        return;
    // Queued by hand because nobody awaits a future, and marked periodic so that updateTicks()
    // keeps the ticks going while it runs.
    auto read = std::make_shared<LiveWindowRead>();
    pending_.push_back(Job{[read, buffer = liveBuffer_](FrameLink& link) {
                               *read = readInto(link, ReadRam, exchange::LiveWindowPeriodic,
                                                exchange::LiveWindowCount, *buffer);
                           },
                           [this, read](bool cancelled) {
                               if (cancelled)
                                   return;
                               setPortOpen(read->portOpen);
                               takeLiveRead(*read);
                           },
                           true});
    pump();
}

void DeviceSession::takeLiveRead(const LiveWindowRead& read)
{
    // The readout was stopped while this read was under way, so its result is dropped; the port
    // state has already been taken from it.
    if (!liveReadout_)
        return;
    announceLiveWindow(LiveWindow::At67, read);
    if (read.ok) {
        Q_EMIT liveRead(read.bytes);
        return;
    }
    // Only the user starts it again.
    liveReadout_ = false;
    // Stopped before the signal, so a slot that calls startLiveReadout() gets a fresh interval and
    // its restart is not undone here.
    pacing_.readoutTicks->stop();
    Q_EMIT liveReadFailed(read.error);
}

void DeviceSession::announceLiveWindow(LiveWindow window, const LiveWindowRead& read)
{
    if (read.ok)
        Q_EMIT liveWindowRead(window, read.bytes);
    else if (read.error != LinkError::Stopped)
        Q_EMIT liveWindowLost();
}

void DeviceSession::updateTicks()
{
    // The readout's own running read does not count as another request. Any queued job does, even
    // behind that read, so the ticks stop at once and start afresh when the queue has drained.
    const bool othersAsked = !pending_.empty() || (running_ && !running_->periodic);
    if (!liveReadout_ || othersAsked)
        pacing_.readoutTicks->stop();
    else if (!pacing_.readoutTicks->active())
        pacing_.readoutTicks->start();
}

void DeviceSession::setPortOpen(bool open)
{
    // The new state is stored before the signal, so a slot that asks portOpen() sees it, and an
    // unchanged state emits nothing.
    if (std::exchange(portOpen_, open) != open)
        Q_EMIT portOpenChanged(open);
}
