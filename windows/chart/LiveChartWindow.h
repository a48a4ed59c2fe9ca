#pragma once

#include "ChartWindow.h"

#include <QDateTime>

#include <chrono>

class LiveValueFeed;
class QPushButton;

// The live chart: the values of every live read over the last ten minutes, until paused. The
// time axis moves on in steps, for moving it lays out every point again. Open or not, the window
// keeps those ten minutes, so that it shows them when opened; it draws only while shown.
class LiveChartWindow : public ChartWindow {
public:
    static constexpr std::chrono::minutes Span{10};
    static constexpr std::chrono::seconds ScrollStep{15};

    explicit LiveChartWindow(LiveValueFeed& feed, QWidget* parent = nullptr);

    const ChartHistory& history() const override { return history_; }

    bool paused() const { return paused_; }
    void setPaused(bool paused);
    QPushButton& pauseButton() { return *pause_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void add(const LiveRead& read);
    void breakLines(const QDateTime& at);
    bool drawing() const;
    void redraw();
    // The time axis up to the next step at or after the newest read or loss.
    void scroll();

    ChartHistory history_{Span};
    qint64 latest_;
    bool paused_ = false;
    QPushButton* pause_;
};
