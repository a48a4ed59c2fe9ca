#include "ValueChart.h"

#include "ChartQuantities.h"

#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsLineItem>
#include <QLineSeries>
#include <QMouseEvent>
#include <QValueAxis>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 ShortestSpan = 10'000; // zooming in stops at ten seconds across

QColor colourOf(LiveValue value)
{
    return QColor::fromRgb(chartQuantity(value).rgb);
}

} // namespace

ValueChart::ValueChart(int piecePoints, QWidget* parent)
    : QChartView(new QChart, parent), timeAxis_(new QDateTimeAxis),
      cursorLine_(new QGraphicsLineItem), piecePoints_(piecePoints)
{
    QChart* plot = chart();
    plot->legend()->hide(); // the switches above the chart name the colours
    plot->setMargins(QMargins(4, 4, 4, 4));
    plot->setBackgroundRoundness(0);
    timeAxis_->setFormat(QStringLiteral("HH:mm:ss"));
    timeAxis_->setTickCount(7);
    plot->addAxis(timeAxis_, Qt::AlignBottom);
    for (const LiveValue value : AllLiveValues) {
        auto* axis = new QValueAxis;
        const ChartQuantity& quantity = chartQuantity(value);
        axis->setTitleText(chartCaption(value));
        axis->setTitleBrush(colourOf(value));
        axis->setLabelsColor(colourOf(value));
        axis->setLinePenColor(colourOf(value));
        axis->setGridLineVisible(value == LiveValue::Correction);
        axis->setLabelFormat(QStringLiteral("%.") + QString::number(quantity.decimals) + u'f');
        axis->setRange(quantity.low, quantity.high);
        plot->addAxis(axis, std::size_t(value) % 2 == 0 ? Qt::AlignLeft : Qt::AlignRight);
        valueAxes_[std::size_t(value)] = axis;
        shown_[std::size_t(value)] = true;
        // An axis laid out without a series is left out of the plot: one stays, empty.
        auto* anchor = new QLineSeries;
        plot->addSeries(anchor);
        anchor->attachAxis(timeAxis_);
        anchor->attachAxis(axis);
    }
    cursorLine_->setPen(QPen(Qt::black, 1, Qt::DashLine));
    cursorLine_->setZValue(10);
    cursorLine_->hide();
    scene()->addItem(cursorLine_);
    connect(plot, &QChart::plotAreaChanged, this, &ValueChart::moveCursorLine);
    setMouseTracking(true);
}

void ValueChart::draw(const ChartHistory& history)
{
    for (const LiveValue value : AllLiveValues) {
        removePieces(value, pieces_[std::size_t(value)].size());
        double low = chartQuantity(value).low;
        double high = chartQuantity(value).high;
        for (const QList<QPointF>& line : history.lines(value)) {
            for (qsizetype first = 0; first < line.size(); first += piecePoints_) {
                // A piece after the first starts at the last point of the one before.
                const qsizetype from = first == 0 ? 0 : first - 1;
                addPiece(value, line.mid(from, first - from + piecePoints_), first > 0);
            }
            for (const QPointF& point : line) {
                low = std::min(low, point.y());
                high = std::max(high, point.y());
            }
        }
        fitValueAxis(value, low, high);
    }
}

void ValueChart::append(const ChartHistory::Sample& sample)
{
    for (const LiveValue value : AllLiveValues) {
        const auto index = std::size_t(value);
        if (!sample.values[index])
            continue;
        const QPointF point(qreal(sample.msecs), *sample.values[index]);
        const QList<Piece>& pieces = pieces_[index];
        if (sample.startsLine[index] || pieces.isEmpty())
            addPiece(value, {}, false);
        else if (pieces.last().series->count() >= piecePoints_)
            addPiece(value, {pieces.last().series->at(pieces.last().series->count() - 1)}, true);
        pieces_[index].last().series->append(point);
        fitValueAxis(value, point.y(), point.y());
    }
}

void ValueChart::dropBefore(qint64 msecs)
{
    for (const LiveValue value : AllLiveValues) {
        QList<Piece>& pieces = pieces_[std::size_t(value)];
        qsizetype gone = 0;
        while (gone < pieces.size() && pieces[gone].series->count() > 0 &&
               pieces[gone].series->at(pieces[gone].series->count() - 1).x() < qreal(msecs))
            ++gone;
        removePieces(value, gone);
        if (!pieces.isEmpty())
            pieces.first().continues = false;
    }
}

void ValueChart::addPiece(LiveValue value, const QList<QPointF>& points, bool continues)
{
    auto* series = new QLineSeries;
    series->setPen(QPen(colourOf(value), 0)); // one pixel, the fastest line to draw
    series->setVisible(valueShown(value));
    series->replace(points); // before the chart lays it out
    chart()->addSeries(series);
    series->attachAxis(timeAxis_);
    series->attachAxis(valueAxes_[std::size_t(value)]);
    pieces_[std::size_t(value)].append({series, continues});
}

void ValueChart::removePieces(LiveValue value, qsizetype count)
{
    QList<Piece>& pieces = pieces_[std::size_t(value)];
    for (qsizetype i = 0; i < count; ++i) {
        chart()->removeSeries(pieces[i].series);
        delete pieces[i].series;
    }
    pieces.remove(0, count);
}

void ValueChart::fitValueAxis(LiveValue value, double low, double high)
{
    QValueAxis* axis = valueAxes_[std::size_t(value)];
    if (low < axis->min() || high > axis->max()) {
        axis->setRange(std::min(low, axis->min()), std::max(high, axis->max()));
        axis->applyNiceNumbers();
    }
}

void ValueChart::showTimes(qint64 from, qint64 to)
{
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(from), QDateTime::fromMSecsSinceEpoch(to));
    moveCursorLine();
}

qint64 ValueChart::timeFrom() const
{
    return timeAxis_->min().toMSecsSinceEpoch();
}

qint64 ValueChart::timeTo() const
{
    return timeAxis_->max().toMSecsSinceEpoch();
}

void ValueChart::setValueShown(LiveValue value, bool shown)
{
    shown_[std::size_t(value)] = shown;
    valueAxes_[std::size_t(value)]->setVisible(shown);
    for (const Piece& piece : pieces_[std::size_t(value)])
        piece.series->setVisible(shown);
}

void ValueChart::allowNavigation(qint64 first, qint64 last)
{
    bounds_ = {first, last};
}

void ValueChart::placeCursor(qint64 msecs)
{
    cursor_ = msecs;
    moveCursorLine();
    Q_EMIT cursorMoved(msecs);
}

QList<QList<QPointF>> ValueChart::drawnLines(LiveValue value) const
{
    QList<QList<QPointF>> lines;
    for (const Piece& piece : pieces_[std::size_t(value)]) {
        const QList<QPointF> points = piece.series->points();
        if (piece.continues && !lines.isEmpty())
            lines.last().append(points.mid(1));
        else
            lines.append(points);
    }
    return lines;
}

std::optional<qint64> ValueChart::timeAt(qreal x) const
{
    const QRectF plot = chart()->plotArea();
    if (x < plot.left() || x > plot.right() || plot.width() <= 0)
        return std::nullopt;
    const double share = (x - plot.left()) / plot.width();
    return timeFrom() + qint64(std::llround(share * double(timeTo() - timeFrom())));
}

void ValueChart::moveCursorLine()
{
    const QRectF plot = chart()->plotArea();
    const qint64 span = timeTo() - timeFrom();
    if (!cursor_ || *cursor_ < timeFrom() || *cursor_ > timeTo() || span <= 0) {
        cursorLine_->hide();
        return;
    }
    const qreal x = plot.left() + plot.width() * qreal(*cursor_ - timeFrom()) / qreal(span);
    cursorLine_->setLine(x, plot.top(), x, plot.bottom());
    cursorLine_->show();
}

void ValueChart::mousePressEvent(QMouseEvent* event)
{
    if (bounds_ && event->button() == Qt::LeftButton)
        dragX_ = event->position().x();
    QChartView::mousePressEvent(event);
}

void ValueChart::mouseMoveEvent(QMouseEvent* event)
{
    const qreal x = event->position().x();
    if (dragX_) {
        const qint64 span = timeTo() - timeFrom();
        const auto shift =
            qint64(std::llround((*dragX_ - x) * double(span) / chart()->plotArea().width()));
        const qint64 from = std::clamp(timeFrom() + shift, bounds_->first,
                                       std::max(bounds_->first, bounds_->second - span));
        showTimes(from, from + span);
        dragX_ = x;
    }
    if (const std::optional<qint64> time = timeAt(x))
        placeCursor(*time);
    QChartView::mouseMoveEvent(event);
}

void ValueChart::mouseReleaseEvent(QMouseEvent* event)
{
    dragX_.reset();
    QChartView::mouseReleaseEvent(event);
}

void ValueChart::wheelEvent(QWheelEvent* event)
{
    const std::optional<qint64> centre = timeAt(event->position().x());
    if (!bounds_ || !centre || event->angleDelta().y() == 0)
        return;
    const double factor = event->angleDelta().y() > 0 ? 0.8 : 1.25;
    const qint64 whole = std::max<qint64>(bounds_->second - bounds_->first, ShortestSpan);
    const qint64 span =
        std::clamp(qint64(double(timeTo() - timeFrom()) * factor), ShortestSpan, whole);
    const double before = double(*centre - timeFrom()) / double(timeTo() - timeFrom());
    const qint64 from = std::clamp(*centre - qint64(before * double(span)), bounds_->first,
                                   std::max(bounds_->first, bounds_->second - span));
    showTimes(from, from + span);
    event->accept();
}
