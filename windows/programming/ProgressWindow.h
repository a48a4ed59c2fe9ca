#pragma once

#include "DeviceResults.h"
#include "LiveDataMap.h"

#include "Flow.h"

#include <QDialog>
#include <QElapsedTimer>

#include <memory>

class DeviceSession;
class QTimer;

namespace Ui {
class ProgressWindow;
}

// The progress window of a learning procedure: polls the device until it reports completion
// or the user cancels. Created once and reused for every procedure. Cancelar answers at once: the
// poll under way ends at its next attempt.
class ProgressWindow : public QDialog {
public:
    explicit ProgressWindow(DeviceSession& session, QWidget* parent = nullptr);
    ~ProgressWindow() override;

    // Follows the procedure that the device has just started: shows message, polls every
    // 500 ms and returns once the device reports completion or the user has cancelled.
    void followProcedure(Learning procedure, const QString& message);

    // Escape and the window manager's close request do nothing: closing any other way than
    // by Cancel or completion would leave the device learning and pollTimer_ polling behind a
    // hidden window.
    void reject() override;

private:
    shell::Flow pollProcedure();
    shell::Flow button_CancelClick();

    // Notes whether the device answered an exchange of the poll, and says so in the window once
    // it has been silent for a while.
    bool answered(const RequestOutcome& outcome);
    void showSensors(const LiveWindowBytes& window72);
    // Stops polling and hides the prompts, so that the next procedure starts without them.
    void endProcedure();

    std::unique_ptr<Ui::ProgressWindow> ui_;
    DeviceSession& session_;
    QTimer* pollTimer_ = nullptr;
    bool polling_ = false; // a tick's reads are under way
    Learning procedure_ = Learning::LambdaRpm;
    QElapsedTimer sinceAnswer_;
};
