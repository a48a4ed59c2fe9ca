#pragma once

#include "ChartHistory.h"
#include "LiveRead.h"

#include <QChartView>
#include <QList>

#include <array>
#include <limits>
#include <optional>

class QDateTimeAxis;
class QGraphicsLineItem;
class QLineSeries;
class QValueAxis;

// The six live values over time in one plot, each in its own colour against an axis of its
// unit (left and right in turn), a line broken wherever its value was unknown, and a cursor:
// a vertical line that follows the pointer and tells where it stands.
//
// Qt Charts lays out every point of a series again whenever the series or an axis changes. So
// a line is drawn in pieces of at most piecePoints points, each piece a series of its own: a
// new sample changes only the newest piece.
class ValueChart : public QChartView {
    Q_OBJECT

public:
    explicit ValueChart(int piecePoints = std::numeric_limits<int>::max(),
                        QWidget* parent = nullptr);

    // Draws the history's lines anew; value axes grow to take in what is drawn.
    void draw(const ChartHistory& history);
    // Adds the newest sample of a drawn history.
    void append(const ChartHistory::Sample& sample);
    // Removes the pieces that end before msecs.
    void dropBefore(qint64 msecs);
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
    // A piece that continues the line of the one before repeats its last point first.
    struct Piece {
        QLineSeries* series;
        bool continues;
    };

    void addPiece(LiveValue value, const QList<QPointF>& points, bool continues);
    void removePieces(LiveValue value, qsizetype count);
    void fitValueAxis(LiveValue value, double low, double high);
    std::optional<qint64> timeAt(qreal x) const;
    void moveCursorLine();

    QDateTimeAxis* timeAxis_;
    std::array<QValueAxis*, LiveValueCount> valueAxes_{};
    const int piecePoints_;
    std::array<QList<Piece>, LiveValueCount> pieces_;
    std::array<bool, LiveValueCount> shown_{};
    QGraphicsLineItem* cursorLine_;
    std::optional<qint64> cursor_;
    std::optional<std::pair<qint64, qint64>> bounds_;
    std::optional<qreal> dragX_;
};
