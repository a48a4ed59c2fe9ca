#pragma once

#include "LiveRead.h"

#include <QWidget>

#include <array>
#include <optional>

class QCheckBox;
class QHBoxLayout;
class QLabel;
class ValueChart;

// A window of its own around a ValueChart: a switch per value above the plot, a button that
// saves the plot as shown in a PNG picture, and a line that reads out the values under the
// cursor. The live chart and the replay of a log build on it.
class ChartWindow : public QWidget {
public:
    explicit ChartWindow(QWidget* parent = nullptr);
    ~ChartWindow() override;

    ValueChart& chart() { return *chart_; }
    QCheckBox& valueSwitch(LiveValue value) { return *switches_[std::size_t(value)]; }
    QString cursorText() const;
    // Writes the plot as shown to path as a PNG picture, whole or not at all (an old file stays as
    // it was); false after a message naming why not.
    bool saveImage(const QString& path);

    // The values of the newest row at msecs, unless none was known there.
    virtual std::optional<LiveNumbers> valuesAt(qint64 msecs) const = 0;

protected:
    // The top row, right of the switches, for the window's own controls.
    QHBoxLayout& controls() { return *controls_; }
    void showCursorValues();

private:
    void saveImageClicked();

    ValueChart* chart_;
    std::array<QCheckBox*, LiveValueCount> switches_{};
    QHBoxLayout* controls_;
    QLabel* cursorText_;
};
