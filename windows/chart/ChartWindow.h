#pragma once

#include "ChartHistory.h"
#include "LiveRead.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class ValueChart;

// A window of its own around a ValueChart: a switch per value above the plot, and a line that
// reads out the values under the cursor. The live chart and the replay of a log build on it.
class ChartWindow : public QWidget {
public:
    // piecePoints: see ValueChart.
    explicit ChartWindow(int piecePoints, QWidget* parent = nullptr);
    ~ChartWindow() override;

    ValueChart& chart() { return *chart_; }
    QCheckBox& valueSwitch(LiveValue value) { return *switches_[std::size_t(value)]; }
    QString cursorText() const;

    virtual const ChartHistory& history() const = 0;

protected:
    // The top row, right of the switches, for the window's own controls.
    QHBoxLayout& controls() { return *controls_; }
    void showCursorValues();

private:
    ValueChart* chart_;
    std::array<QCheckBox*, LiveValueCount> switches_{};
    QHBoxLayout* controls_;
    QLabel* cursorText_;
};
