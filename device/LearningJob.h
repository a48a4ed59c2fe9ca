#pragma once

// A learning procedure the module has started, followed to its end: each tick of the session's
// poll reads the sensor window at 72 and then the program status, until the status says the
// procedure has ended. Cancelar's question holds the poll; its answer resumes it, or resets what
// the module has learnt, which ends the procedure. The progress window shows what it reports.

#include "DeviceResults.h"
#include "LiveDataMap.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>

#include <chrono>
#include <optional>
#include <variant>

class DeviceSession;

namespace learning {

// A tick read the sensor window at 72: the temperature, MAP and lambda as they are now.
struct SensorsRead {
    LiveWindowBytes window72;

    friend bool operator==(const SensorsRead&, const SensorsRead&) = default;
};
// The MAP learning asks for the air conditioning and Drive: the prompts take one blink step.
struct DriverActionsRequested {
    friend bool operator==(const DriverActionsRequested&, const DriverActionsRequested&) = default;
};
// The module has answered none of the poll's reads for longer than SilenceShownAfter.
struct ModuleSilent {
    friend bool operator==(const ModuleSilent&, const ModuleSilent&) = default;
};
// It answered again after that.
struct ModuleAnswered {
    friend bool operator==(const ModuleAnswered&, const ModuleAnswered&) = default;
};

// The status said the procedure has ended.
struct Completed {
    friend bool operator==(const Completed&, const Completed&) = default;
};
// Cancelled by the reset; when it went unacknowledged, error says how, and the module may or
// may not have reset.
struct Cancelled {
    bool resetAcknowledged;
    LinkError error;

    friend bool operator==(const Cancelled&, const Cancelled&) = default;
};
// The session went, or the job before its end: nobody follows the procedure any longer.
struct SessionGone {
    friend bool operator==(const SessionGone&, const SessionGone&) = default;
};

} // namespace learning

using LearningProgress = std::variant<learning::SensorsRead, learning::DriverActionsRequested,
                                      learning::ModuleSilent, learning::ModuleAnswered>;
using LearningResult =
    std::variant<learning::Completed, learning::Cancelled, learning::SessionGone>;

class LearningJob : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds SilenceShownAfter{3000};

    // Follows procedure, whose start the module has just acknowledged: the poll ticks from now
    // on, and the module's silence is timed from now.
    LearningJob(DeviceSession& session, Learning procedure);
    // Stops the poll.
    ~LearningJob() override;

    QFuture<LearningResult> result() const { return result_; }

    // Cancelar's question is to be asked: no tick runs under it, and a tick's read under way
    // ends at its next attempt, the tick left alone. False, and nothing held, once the job is
    // ending.
    bool hold();
    // Answered No: the poll goes on, its next tick a whole interval from now.
    void resume();
    // Answered Yes: the reset is sent, and the job ends Cancelled.
    void reset();

Q_SIGNALS:
    void progressed(const LearningProgress& progress);

private:
    enum class Turn { Tick, Reset, SessionGone };

    QFuture<LearningResult> run();
    // The next tick, or what ends the poll.
    QFuture<Turn> nextTurn();
    void give(Turn turn);
    // Notes whether the module answered a read of the poll, and reports a change of silence.
    bool answered(const RequestOutcome& outcome);
    void stopPolling();

    QPointer<DeviceSession> session_;
    const Learning procedure_;
    QFuture<LearningResult> result_;
    std::optional<QPromise<Turn>> turn_; // the poll waits for its next turn
    std::optional<Turn> ending_;         // a reset asked, or the session gone
    int holds_ = 0;                      // a tick under way when this changes is left alone
    std::chrono::steady_clock::time_point lastAnswer_;
    bool silent_ = false;
};
