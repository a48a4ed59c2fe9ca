#pragma once

#include "ChartWindow.h"

#include "ValueLogFormat.h"

// A saved value log over its whole length, to zoom into with the wheel and pan by dragging.
class ReplayWindow : public ChartWindow {
public:
    ReplayWindow(const QString& path, const ValueLogContents& contents, QWidget* parent = nullptr);

    const ChartHistory& history() const override { return history_; }
    void showWhole();

private:
    ChartHistory history_;
};
