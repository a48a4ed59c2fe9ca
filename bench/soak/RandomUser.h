#pragma once

#include "BoxAnswerer.h"
#include "SettingsOracle.h"
#include "StallMonitor.h"
#include "Step.h"
#include "StepAudit.h"

#include "SimulatedDevice.h"

#include "MainWindowWidgets.h"
#include "PortWindowWidgets.h"
#include "ProgrammingDialogWidgets.h"
#include "ProgressWindowWidgets.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <random>

class PortWindow;
class ProgrammingDialog;
class ProgressWindow;
class QAbstractButton;
class SettingsDocument;
class ToolWindows;

// The soak's user: works the tool's windows at random, one step at a time, as an installer
// would: Ler; Gravar after editing fields through their entry checks, switches and idle speed;
// Programar with every operation, now and then answering No or pressing Cancel; watching the
// live values; connecting again; pulling the cable out (also in the middle of a learning
// procedure) and plugging it back in; moving the cable to another car without the line
// noticing. Before a step the simulator gets a random plan of spoilt replies. Every box is
// answered at once, Yes to most confirmations. After each step the audit runs and report() is
// called; the event loop ends at the first step boundary past until.
class RandomUser : public QObject {
public:
    using Clock = std::chrono::steady_clock;

    RandomUser(ToolWindows& windows, const SettingsDocument& document, sim::SimulatedDevice& device,
               SettingsOracle& oracle, StepAudit& audit, StallMonitor& monitor, std::uint32_t seed,
               Clock::time_point until, std::function<void()> report);

private:
    // One move on the main window: true once done, false to be asked again at the next poll.
    using Action = std::function<bool()>;

    void poll();
    void beginStep();
    void endStep();
    Step::Kind chooseStep();
    void rescue();

    void workPortWindow();
    void workProgramDialog();
    void workProgressWindow();

    // Runs what from the event loop, so that a modal loop it opens does not hold the poll.
    void later(std::function<void()> what);
    Action click(QAbstractButton* button);
    Action pause(std::chrono::milliseconds duration);
    Action pullCable();
    void plugIn();
    void planEdit();
    void planFieldEdit();
    void planGravar();
    // For an action waiting on the window: true (give up) once it has waited too long.
    bool gaveUp();

    bool chance(double probability);
    std::chrono::milliseconds between(int lowMs, int highMs);

    ToolWindows& windows_;
    PortWindow& portWindow_;
    ProgrammingDialog& programming_;
    ProgressWindow& progress_;
    const SettingsDocument& document_;
    const MainWindowWidgets mainForm_;
    const PortWindowWidgets portForm_;
    const ProgrammingDialogWidgets programmingForm_;
    const ProgressWindowWidgets progressForm_;
    sim::SimulatedDevice& device_;
    SettingsOracle& oracle_;
    StepAudit& audit_;
    StallMonitor& monitor_;
    std::mt19937 random_;
    Clock::time_point until_;
    std::function<void()> report_;
    BoxAnswerer boxes_;
    QTimer poll_;

    Step step_;
    Clock::time_point deadline_;    // of the step, before it is rescued
    Clock::time_point actionSince_; // when the first action in the queue became first
    std::deque<Action> actions_;
    int running_ = 0;     // calls posted by later() that have not returned
    bool confirm_ = true; // the answer to the step's confirmations
    // A cancel's question is answered No at most once a step, so that a learning is not left
    // running until the step's deadline.
    bool cancelRefused_ = false;
    QString port_; // what to type into the port window

    bool portWindowWorked_ = false;
    bool dialogWorked_ = false;
    bool dialogOkReturned_ = false;
    std::optional<Clock::time_point> cancelAt_;
    std::optional<Clock::time_point> pullAt_;
};
