#pragma once

#include "ChartHistory.h"
#include "LiveRead.h"

#include <QChartView>
#include <QList>

#include <array>
#include <optional>

class QDateTimeAxis;
class QGraphicsLineItem;
class QLineSeries;
class QValueAxis;

// The six live values over time in one plot, each in its own colour against an axis of its
// unit (left and right in turn), a line broken wherever its value was unknown, and a cursor:
// a vertical line that follows the pointer and tells where it stands.
class ValueChart : public QChartView {
    Q_OBJECT

public:
    explicit ValueChart(QWidget* parent = nullptr);

    // Draws the history's lines; value axes grow to take in what is drawn.
    void draw(const ChartHistory& history);
    // The time axis, in msecs since the epoch.
    void showTimes(qint64 from, qint64 to);
    qint64 timeFrom() const;
    qint64 timeTo() const;

    void setValueShown(LiveValue value, bool shown);
    bool valueShown(LiveValue value) const { return shown_[std::size_t(value)]; }

    // From now on the wheel zooms the time axis around the pointer and dragging pans it,
    // never beyond first and last.
    void allowNavigation(qint64 first, qint64 last);

    void placeCursor(qint64 msecs);
    std::optional<qint64> cursorTime() const { return cursor_; }

    // The lines of value as drawn, each a run of (msecs, value) points.
    QList<QList<QPointF>> drawnLines(LiveValue value) const;

Q_SIGNALS:
    void cursorMoved(qint64 msecs);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QLineSeries* line(LiveValue value, std::size_t index);
    void fitValueAxis(LiveValue value, const std::vector<QList<QPointF>>& lines);
    std::optional<qint64> timeAt(qreal x) const;
    void moveCursorLine();

    QDateTimeAxis* timeAxis_;
    std::array<QValueAxis*, LiveValueCount> valueAxes_{};
    std::array<QList<QLineSeries*>, LiveValueCount> lines_;
    std::array<bool, LiveValueCount> shown_{};
    QGraphicsLineItem* cursorLine_;
    std::optional<qint64> cursor_;
    std::optional<std::pair<qint64, qint64>> bounds_;
    std::optional<qreal> dragX_;
};
