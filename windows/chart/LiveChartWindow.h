#pragma once

#include "ChartWindow.h"
#include "LiveHistory.h"

#include <chrono>

class QPushButton;

// The live chart: the live values of the last ten minutes as they come, until paused; it draws
// only while shown. The time axis moves on in steps: a read between them redraws only the lines.
class LiveChartWindow : public ChartWindow {
public:
    static constexpr std::chrono::seconds ScrollStep{30};

    explicit LiveChartWindow(LiveHistory& history, QWidget* parent = nullptr);

    const ChartHistory& history() const { return history_.samples(); }
    std::optional<LiveNumbers> valuesAt(qint64 msecs) const override;

    bool paused() const { return paused_; }
    void setPaused(bool paused);
    QPushButton& pauseButton() { return *pause_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void add(const ChartHistory::Sample& sample);
    bool drawing() const;
    void redraw();
    // The time axis up to the next step at or after the newest read or loss.
    void scroll();

    LiveHistory& history_;
    bool paused_ = false;
    QPushButton* pause_;
};
