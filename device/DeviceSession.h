#pragma once

// The device session: the one way to the module. It owns the frame link and runs every
// exchange on a thread of its own (LinkThread), one request at a time in the order asked; each
// request returns a future that finishes on the session's thread, where a window's flow
// (shell::Flow) goes on after it. Everything here is called on the thread that made the
// session. The periodic live read belongs to the session too: it waits while any other request
// is queued or under way. So does the pacing of its jobs' polls (SessionPacing).

#include "DeviceResults.h"
#include "LiveDataMap.h"
#include "SerialPort.h"
#include "SessionPacing.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class FrameLink;
class LinkExecutor;

// Which buffer a live window is read into, and so which bytes its request carries.
enum class LiveBuffer {
    // The main window's, which the readout's reads fill too: the request carries what the last
    // answered read left there, and an answer fills it.
    Readout,
    // One of the read's own, zeros, leaving the readout's as it is: the progress window's poll.
    Own,
};

class DeviceSession : public QObject {
    Q_OBJECT
public:
    // The tool's: the exchanges on a thread of their own, never blocking the session's thread,
    // paced by timers and the steady clock.
    explicit DeviceSession(std::unique_ptr<SerialPort> port);
    // Exchanges run where executor runs them; the live readout and the jobs' polls tick and tell
    // the time as pacing says.
    DeviceSession(std::unique_ptr<LinkExecutor> executor, SessionPacing pacing,
                  QObject* parent = nullptr);
    // Stops the exchange under way at its next attempt boundary and lets the executor end (the
    // thread's waits at most LinkThread::ShutdownWait for it); the futures of requests not run
    // end cancelled. The port is closed.
    ~DeviceSession() override;

    // Opens name (closing the port open before) and asks the module for its firmware version.
    // The port is left open only when the version came: a failed query closes it.
    QFuture<OpenResult> openPort(const QString& name);
    QFuture<RequestOutcome> closePort();
    // The 25 setting bytes, read and written whole. A read's request carries the block its
    // answer goes to, which the module gives no meaning: Ler's the window's copy as it stands,
    // a read into a block of its own (Gravar's, the mixture's, the lights') zeros.
    QFuture<SettingsRead> readSettings(const SettingsBytes& windowCopy);
    QFuture<SettingsRead> readSettings();
    QFuture<RequestOutcome> writeSettings(const SettingsBytes& block);
    // The mixture correction alone, as the programming dialog writes and reads it back. The
    // read's request carries the byte just written, as the tool has always sent it; the module
    // ignores it.
    QFuture<MixtureRead> readMixture(std::uint8_t written = 0);
    QFuture<RequestOutcome> writeMixture(std::uint8_t mixture);
    QFuture<LiveWindowRead> readLiveWindow(LiveWindow window, LiveBuffer buffer);
    // The progress window reads the status into the buffer its read at 72 just filled: the
    // request carries that buffer's first two bytes.
    QFuture<ProgramStatusRead> readProgramStatus(const LiveWindowBytes& pollBuffer);
    // Starts a calibration procedure, or resets the programming and stops one (ProgramReset).
    QFuture<RequestOutcome> programMode(ProgramProcedure procedure);

    // Ends what was asked: requests not yet run finish at once with Stopped, sending nothing;
    // the one under way ends at its next attempt boundary (with Stopped unless its answer had
    // come). Stops the live readout without reporting it. Later requests run normally.
    void cancelPending();

    // The periodic live read: ReadRam at 67 into the readout's buffer on each readout tick,
    // paused while another request is queued or under way and resumed a whole interval after the
    // last one ends. A good read emits liveRead(); a failed one stops the readout, which only a
    // later startLiveReadout() resumes, and emits liveReadFailed(). A read under way when the
    // readout stops is not reported.
    void startLiveReadout();
    void stopLiveReadout();
    bool liveReadoutRunning() const { return liveReadout_; }

    // As the last finished request left the port.
    bool portOpen() const { return portOpen_; }

    // What a job's poll ticks on; the job that polls sets its handler and starts and stops it.
    TickSource& pollTicks() { return *pacing_.pollTicks; }
    std::chrono::steady_clock::time_point now() const { return pacing_.clock(); }

Q_SIGNALS:
    void liveRead(const LiveWindowBytes& window67);
    void liveReadFailed(LinkError error);
    // Every live window read, the readout's and those asked for, before its future finishes:
    // what the chart and the value log take. A read stopped by cancelPending() is neither.
    void liveWindowRead(LiveWindow window, const LiveWindowBytes& bytes);
    void liveWindowLost();
    // The port opened, or closed: by closePort, a failed open, or a device found gone.
    void portOpenChanged(bool open);

private:
    struct Job {
        std::function<void(FrameLink&)> exchange;   // on the link's thread; keeps its result
        std::function<void(bool cancelled)> finish; // on ours: hands the result over
        bool periodic = false;                      // the live readout's own read
    };

    template <typename Result>
    QFuture<Result> enqueue(std::function<Result(FrameLink&)> exchange,
                            std::function<void(const Result&)> announce = {});
    // Hands the next job to the link unless one is under way.
    void pump();
    // The job under way has ended: its result handed over, the next one started.
    void finishRunning();
    void setPortOpen(bool open);
    void liveTick();
    void takeLiveRead(const LiveWindowRead& read);
    void announceLiveWindow(LiveWindow window, const LiveWindowRead& read);
    // Pauses or resumes the readout's ticks as the queue now stands.
    void updateTicks();

    std::unique_ptr<LinkExecutor> executor_;
    SessionPacing pacing_;
    // Touched only by exchanges, which run one at a time; shared so that one left running by
    // the destructor still has it.
    const std::shared_ptr<LiveWindowBytes> liveBuffer_ = std::make_shared<LiveWindowBytes>();
    std::deque<Job> pending_;
    std::optional<Job> running_;
    bool pumping_ = false;
    bool portOpen_ = false;
    bool liveReadout_ = false;
};
