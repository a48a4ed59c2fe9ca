#pragma once

#include "LearningJob.h"
#include "LiveDataMap.h"

#include "Flow.h"

#include <QDialog>

#include <memory>

class DeviceSession;

namespace Ui {
class ProgressWindow;
}

// The progress window of a learning procedure: shows what the learning job reports until it
// ends. Created once and reused for every procedure. Cancelar answers at once: the poll under
// way ends at its next attempt.
class ProgressWindow : public QDialog {
public:
    explicit ProgressWindow(DeviceSession& session, QWidget* parent = nullptr);
    ~ProgressWindow() override;

    // Follows the procedure that the module has just started: shows message and returns once
    // the module reports completion or the user has cancelled.
    void followProcedure(Learning procedure, const QString& message);

    // Escape and the window manager's close request do nothing: closing any other way than
    // by Cancel or completion would leave the module learning and the job polling behind a
    // hidden window.
    void reject() override;

private:
    shell::Flow follow(Learning procedure);
    void button_CancelClick();

    void showProgress(const LearningProgress& progress);
    void showSensors(const LiveWindowBytes& window72);
    void showResult(const LearningResult& result);
    // Hides the prompts, so that the next procedure starts without them.
    void endProcedure();

    std::unique_ptr<Ui::ProgressWindow> ui_;
    DeviceSession& session_;
    std::unique_ptr<LearningJob> job_; // while a procedure is followed
};
