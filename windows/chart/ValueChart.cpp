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

ValueChart::ValueChart(QWidget* parent)
    : QChartView(new QChart, parent), timeAxis_(new QDateTimeAxis),
      cursorLine_(new QGraphicsLineItem)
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
    }
    // A series on every axis before the first layout: an axis laid out without one is left
    // out of the plot.
    for (const LiveValue value : AllLiveValues)
        line(value, 0);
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
        const std::vector<QList<QPointF>> lines = history.lines(value);
        const QList<QLineSeries*>& pool = lines_[std::size_t(value)];
        for (std::size_t i = 0; i < std::max(lines.size(), std::size_t(pool.size())); ++i) {
            if (i < lines.size())
                line(value, i)->replace(lines[i]);
            else if (pool[qsizetype(i)]->count() > 0)
                pool[qsizetype(i)]->clear();
        }
        fitValueAxis(value, lines);
    }
}

QLineSeries* ValueChart::line(LiveValue value, std::size_t index)
{
    QList<QLineSeries*>& pool = lines_[std::size_t(value)];
    while (std::size_t(pool.size()) <= index) {
        auto* series = new QLineSeries;
        series->setPen(QPen(colourOf(value), 1.5));
        series->setVisible(valueShown(value));
        chart()->addSeries(series);
        series->attachAxis(timeAxis_);
        series->attachAxis(valueAxes_[std::size_t(value)]);
        pool.append(series);
    }
    return pool[qsizetype(index)];
}

void ValueChart::fitValueAxis(LiveValue value, const std::vector<QList<QPointF>>& lines)
{
    const ChartQuantity& quantity = chartQuantity(value);
    double low = quantity.low;
    double high = quantity.high;
    for (const QList<QPointF>& points : lines) {
        for (const QPointF& point : points) {
            low = std::min(low, point.y());
            high = std::max(high, point.y());
        }
    }
    QValueAxis* axis = valueAxes_[std::size_t(value)];
    if (low < axis->min() || high > axis->max()) {
        axis->setRange(low, high);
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
    for (QLineSeries* series : lines_[std::size_t(value)])
        series->setVisible(shown);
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
    for (const QLineSeries* series : lines_[std::size_t(value)]) {
        if (series->count() > 0)
            lines.append(series->points());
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
