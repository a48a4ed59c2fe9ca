#pragma once

#include "LiveDataMap.h"

#include <QDialog>
#include <QElapsedTimer>

#include <cstdint>
#include <memory>
#include <span>

class FrameLink;
class LiveValueFeed;
class QTimer;

namespace Ui {
class ProgressWindow;
}

// The progress window of a learning procedure: polls the device until it reports completion
// or the user cancels. Created once and reused for every procedure. Its live reads are
// reported to feed.
class ProgressWindow : public QDialog {
public:
    ProgressWindow(FrameLink& link, LiveValueFeed& feed, QWidget* parent = nullptr);
    ~ProgressWindow() override;

    Ui::ProgressWindow& ui() { return *ui_; }
    QTimer* pollTimer() const { return pollTimer_; }

    // Follows the procedure that the device has just started: shows message, polls every
    // 500 ms and returns once the device reports completion or the user has cancelled.
    void followProcedure(Learning procedure, const QString& message);

    void pollProcedure();
    void button_CancelClick();

    // Escape and the window manager's close request do nothing: closing any other way than
    // by Cancel or completion would leave the device learning and pollTimer_ polling behind a
    // hidden window.
    void reject() override;

private:
    // One exchange of the poll; notes whether the device answered, and says so in the window
    // once it has been silent for a while.
    bool poll(std::uint8_t command, std::uint16_t address, std::uint8_t count,
              std::span<std::uint8_t> data);
    void showSensors(const LiveWindowBytes& window72);
    // Stops polling and hides the prompts, so that the next procedure starts without them.
    void endProcedure();

    std::unique_ptr<Ui::ProgressWindow> ui_;
    FrameLink& link_;
    LiveValueFeed& feed_;
    QTimer* pollTimer_ = nullptr;
    Learning procedure_ = Learning::LambdaRpm;
    QElapsedTimer sinceAnswer_;
};
