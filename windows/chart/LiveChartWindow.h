#pragma once

#include "ChartWindow.h"

#include <QDateTime>

#include <chrono>

class LiveValueFeed;
class QPushButton;

// The live chart: the values of every live read over the last ten minutes, scrolling as they
// come, until paused. Open or not, it keeps those ten minutes, so that it shows them when
// opened; it draws only while shown.
class LiveChartWindow : public ChartWindow {
public:
    static constexpr std::chrono::minutes Span{10};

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
    void redraw();

    ChartHistory history_{Span};
    qint64 latest_;
    bool paused_ = false;
    QPushButton* pause_;
};
