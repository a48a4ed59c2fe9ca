#pragma once

#include "ChartHistory.h"
#include "LiveRead.h"

#include <QList>
#include <QPixmap>
#include <QPointF>
#include <QSharedPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <utility>

class QCPAxisRect;
class QCPAxisTickerDateTime;
class QCPGraph;
class QCPItemStraightLine;
class QCPItemText;
class QCPLayer;
class QCPMarginGroup;

// The six live values over one time axis, each in a lane of its own with its name, unit and
// range, stacked top to bottom; a line broken wherever its value was unknown; and a cursor
// across the lanes: a vertical line that follows the pointer and tells where it stands.
//
// The lines and the cursor are drawn on a layer of their own, and the axes, their labels and the
// lanes' names again only when a range changes. A new read draws its own segments onto the
// lines' layer and repaints the strip they cover: its cost does not grow with the points drawn.
//
// The plot is a QCustomPlot filling the widget, seen only here: its header alone costs a file
// that includes it seconds to compile. The plot lets the pointer and the wheel through to this
// widget.
class ValueChart : public QWidget {
    Q_OBJECT

public:
    explicit ValueChart(QWidget* parent = nullptr);
    ~ValueChart() override;

    // Draws the history's lines anew; value ranges grow to take in what is drawn.
    void draw(const ChartHistory& history);
    // Adds the newest sample of a drawn history.
    void append(const ChartHistory::Sample& sample);
    // Forgets the points before msecs but the last one, from which a line enters the view.
    void dropBefore(qint64 msecs);
    // Draws value's line through points given in msecs; a NaN value breaks it. The replay hands
    // over the points of the times shown.
    void setLine(LiveValue value, const QList<QPointF>& points);
    // Widens value's range, if need be, to take in low to high.
    void fitValueRange(LiveValue value, double low, double high);

    // The time axis, in msecs since the epoch.
    void showTimes(qint64 from, qint64 to);
    qint64 timeFrom() const { return from_; }
    qint64 timeTo() const { return to_; }
    // Whether the times shown fall on more than one day, so that a time needs its date.
    bool showsDates() const;
    // The width of the lanes in pixels: how many points a line needs at most to look whole.
    int laneWidth() const;

    void setValueShown(LiveValue value, bool shown);
    bool valueShown(LiveValue value) const { return shown_[std::size_t(value)]; }
    // The lowest and highest value the lane shows.
    std::pair<double, double> valueRange(LiveValue value) const;

    // From now on the wheel zooms the time axis around the pointer and dragging pans it,
    // never beyond first and last.
    void allowNavigation(qint64 first, qint64 last);

    void placeCursor(qint64 msecs);
    std::optional<qint64> cursorTime() const { return cursor_; }

    // The lines of value as drawn, each a run of (msecs, value) points.
    QList<QList<QPointF>> drawnLines(LiveValue value) const;

    // The plot as shown, or drawn anew at width by height pixels, each scale device pixels.
    QPixmap toPixmap(int width = 0, int height = 0, double scale = 1.0);

Q_SIGNALS:
    void cursorMoved(qint64 msecs);
    void timesShown(qint64 from, qint64 to);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class Plot;

    struct Lane {
        QCPAxisRect* rect;
        QCPGraph* graph;
        QCPItemText* name;
        QCPItemStraightLine* cursor;
    };

    Lane makeLane(LiveValue value, QCPMarginGroup* margins);
    const QCPAxisRect& shownLane() const; // the first one shown, or any
    void layOutLanes();
    // The newest point of value's line, if its line goes on from it; in plot coordinates.
    std::optional<QPointF> lineEnd(LiveValue value) const;
    void addPoint(LiveValue value, qint64 msecs, double y, bool startsLine);
    // Draws the segments from each value's former line end to its new point onto the lines'
    // layer and repaints the strip they cover; false when the layer is to be drawn anew.
    bool drawSegments(const std::array<std::optional<QPointF>, LiveValueCount>& from);
    std::optional<qint64> timeAt(qreal x) const;
    void moveCursorLines();
    // A change to the axes redraws everything once the event loop runs; a new point or a moved
    // cursor only the lines' layer, at once.
    void redrawAll();
    void redrawLines();

    Plot* plot_;
    std::array<Lane, LiveValueCount> lanes_{};
    std::array<bool, LiveValueCount> shown_{};
    QCPLayer* linesLayer_;
    QSharedPointer<QCPAxisTickerDateTime> timeTicker_; // the lanes share it
    bool redrawAllPending_ = false;
    qint64 from_ = 0;
    qint64 to_ = 0;
    std::optional<qint64> cursor_;
    std::optional<std::pair<qint64, qint64>> bounds_;
    std::optional<qreal> dragX_;
};
