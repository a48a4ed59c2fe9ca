/*
 * Draws each live value as a graph in a lane of its own, the lanes stacked in one column of a
 * single plot. Points come in whole through draw and setLine or a sample at a time through append,
 * which paints just the new segments where it can. The times in view are held in from_ and to_;
 * showTimes sets them and hands them to each lane's axis, and panning and zooming go through it.
 * redrawAllPending_ links the ways of drawing: while a full replot is queued, the cheaper ones
 * stand back and leave the work to it.
 */
#include "ValueChart.h"

#include "ChartQuantities.h"
#include "PlotLibrary.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr qint64 ShortestSpan = 10'000; // zooming in stops at ten seconds across
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();

const QString TimeOfDay = QStringLiteral("HH:mm:ss");
// Beneath the time, where the times shown fall on more than one day: a log of several days
// would otherwise repeat "00:00:00".
const QString DateAndTime = QStringLiteral("HH:mm:ss'\n'dd/MM/yyyy");

// The plot counts time in seconds since the epoch, as its date-time ticker does.
double keyOf(qint64 msecs)
{
    // Converted before the division, so the milliseconds survive: 1500 gives 1.5, not 1.
    return double(msecs) / 1000;
}

qint64 msecsOf(double key)
{
    // Rounded, since a key times 1000 can land a hair below the whole millisecond it came from,
    // and truncating would lose one.
    return std::llround(key * 1000);
}

QColor colourOf(LiveValue value)
{
    return QColor::fromRgb(chartQuantity(value).rgb);
}

} // namespace

// Opens the plot's paint buffers, which QCustomPlot keeps to itself, to a read's own segments.
class ValueChart::Plot : public QCustomPlot {
public:
    using QCustomPlot::QCustomPlot;

    // The lines' buffer as the last replot left it, or null when every layer is to be drawn
    // anew: two buffers, what stays below and the lines' layer on its own above.
    QCPAbstractPaintBuffer* linesBuffer(const QCPLayer& lines)
    {
        // Index 1 is the lines' buffer only while there are exactly two. With invalidated buffers
        // a segment would be painted onto a picture about to be replaced.
        if (hasInvalidatedPaintBuffers() || mPaintBuffers.size() != 2 ||
            lines.mode() != QCPLayer::lmBuffered)
            return nullptr;
        return mPaintBuffers[1].data();
    }
};

// plot_ is declared before linesLayer_ in the class, and must stay so: members are initialised in
// that order, and the layer is looked up in the plot.
ValueChart::ValueChart(QWidget* parent)
    : QWidget(parent), plot_(new Plot(this)), linesLayer_(plot_->layer("main")),
      timeTicker_(QSharedPointer<QCPAxisTickerDateTime>::create())
{
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(QMargins());
    fill->addWidget(plot_);
    // The pointer and the wheel move the cursor and the times shown, here.
    plot_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // It paints every pixel itself: what lies under it is never painted for a new read.
    plot_->setAttribute(Qt::WA_OpaquePaintEvent);
    // Lines drawn a segment at a time, as a new read draws its own.
    plot_->setPlottingHints(QCP::phCacheLabels);
    plot_->setNotAntialiasedElements(QCP::aePlottables); // one pixel, the fastest line to draw
    plot_->plotLayout()->clear(); // the default axis rect, its legend with it
    plot_->plotLayout()->setRowSpacing(0);
    // One group for the lanes gives them equal left and right margins however wide their tick
    // labels are, so a time falls on the same x in each; timeAt relies on it.
    auto* margins = new QCPMarginGroup(plot_);
    timeTicker_->setDateTimeFormat(TimeOfDay);
    timeTicker_->setTickCount(7);
    for (const LiveValue value : AllLiveValues) {
        Lane lane = makeLane(value, margins);
        lane.rect->axis(QCPAxis::atBottom)->setTicker(timeTicker_);
        lanes_[std::size_t(value)] = lane;
        shown_[std::size_t(value)] = true;
    }
    // Two paint buffers: what stays (backgrounds, axes, names) below the lines and the cursor.
    for (const char* above : {"axes", "legend", "overlay"})
        plot_->removeLayer(plot_->layer(QString::fromLatin1(above)));
    // Buffered, the layer can be replotted without the axes. A layer left above it would need a
    // third buffer, which linesBuffer refuses.
    linesLayer_->setMode(QCPLayer::lmBuffered);
    // The flag falls only when a full replot has ended, so a read that comes while one is queued
    // does not paint on the old picture.
    connect(plot_, &QCustomPlot::afterReplot, this, [this] { redrawAllPending_ = false; });
    // Needs lanes_ and shown_ filled for each value, so it follows the loop.
    layOutLanes();
    // Without tracking, move events would come only with a button held, and the cursor would not
    // follow a bare pointer.
    setMouseTracking(true);
}

ValueChart::~ValueChart() = default;

// Builds one lane with its graph, name and cursor. The plot owns these objects, so Lane holds
// plain pointers that nothing here deletes. The row given is provisional: layOutLanes stacks the
// lanes anew.
ValueChart::Lane ValueChart::makeLane(LiveValue value, QCPMarginGroup* margins)
{
    const ChartQuantity& quantity = chartQuantity(value);
    auto* rect = new QCPAxisRect(plot_);
    plot_->plotLayout()->addElement(int(value), 0,
                                    rect); // before its items, which look for it there
    rect->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
    rect->setMinimumMargins(QMargins(0, 2, 0, 2));
    QCPAxis* time = rect->axis(QCPAxis::atBottom);
    QCPAxis* axis = rect->axis(QCPAxis::atLeft);
    // On the grid layer the axes lie below the lines, in the buffer that a new read leaves alone.
    for (QCPAxis* each : {time, axis}) {
        each->setLayer(QStringLiteral("grid"));
        each->setBasePen(QPen(colourOf(value)));
    }
    axis->setTickLabelColor(colourOf(value));
    axis->setNumberFormat(QStringLiteral("f"));
    axis->setNumberPrecision(quantity.decimals);
    axis->ticker()->setTickCount(3);
    // The starting range; fitValueRange only ever widens it.
    axis->setRange(quantity.low, quantity.high);

    auto* graph = new QCPGraph(time, axis);
    graph->setPen(QPen(colourOf(value), 1));
    graph->setSelectable(QCP::stNone);
    graph->setAdaptiveSampling(false); // the replay hands over at most a few points a pixel

    auto* name = new QCPItemText(plot_);
    name->setLayer(QStringLiteral("grid"));
    name->setClipAxisRect(rect);
    name->position->setType(QCPItemPosition::ptAxisRectRatio);
    name->position->setAxisRect(rect);
    // Shares of the lane's width and height from its top left corner, so the name keeps its place
    // when the lane is resized.
    name->position->setCoords(0.005, 0.02);
    name->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    name->setText(chartCaption(value));
    name->setColor(colourOf(value));

    auto* cursor = new QCPItemStraightLine(plot_);
    cursor->setClipAxisRect(rect);
    for (QCPItemPosition* end : {cursor->point1, cursor->point2})
        end->setAxes(time, axis);
    cursor->setPen(QPen(Qt::black, 1, Qt::DashLine));
    cursor->setVisible(false);
    return {rect, graph, name, cursor};
}

// Takes the lanes out of the layout and puts back those shown, in the order of AllLiveValues. With
// the second value hidden, the third moves up to row 1. A hidden lane keeps its points and goes on
// receiving new ones.
void ValueChart::layOutLanes()
{
    for (const Lane& lane : lanes_) {
        // A lane hidden earlier is in no layout, so it cannot be taken from this one.
        if (lane.rect->layout() == plot_->plotLayout())
            plot_->plotLayout()->take(lane.rect);
    }
    // Drops the emptied rows, which the lanes then refill from row 0.
    plot_->plotLayout()->simplify();
    int row = 0;
    const Lane* lowest = nullptr;
    for (const LiveValue value : AllLiveValues) {
        const Lane& lane = lanes_[std::size_t(value)];
        const bool shown = valueShown(value);
        lane.rect->setVisible(shown);
        lane.name->setVisible(shown);
        lane.rect->axis(QCPAxis::atBottom)->setTickLabels(false);
        if (shown) {
            plot_->plotLayout()->addElement(row++, 0, lane.rect);
            lowest = &lane;
        }
    }
    if (lowest != nullptr)
        lowest->rect->axis(QCPAxis::atBottom)->setTickLabels(true); // one time scale, at the foot
    moveCursorLines();
    redrawAll();
}

// Replaces the points of each value. Its range is fitted once, to the extremes of the points and
// the quantity's usual limits, and does not shrink when the new history spans less than the old.
void ValueChart::draw(const ChartHistory& history)
{
    for (const LiveValue value : AllLiveValues) {
        lanes_[std::size_t(value)].graph->data()->clear();
        double low = chartQuantity(value).low;
        double high = chartQuantity(value).high;
        for (const QList<QPointF>& line : history.lines(value)) {
            for (const QPointF& point : line) {
                // Comparing addresses picks out the first point of a run even when a later one has
                // the same coordinates.
                addPoint(value, qint64(point.x()), point.y(), &point == &line.first());
                low = std::min(low, point.y());
                high = std::max(high, point.y());
            }
        }
        fitValueRange(value, low, high);
    }
    redrawAll();
}

// Adds the sample's known values, then draws only what they added. If a value widens its range,
// fitValueRange queues a full replot; drawSegments then returns false, redrawLines does nothing,
// and the replot draws the new points.
void ValueChart::append(const ChartHistory::Sample& sample)
{
    std::array<std::optional<QPointF>, LiveValueCount> from;
    for (const LiveValue value : AllLiveValues) {
        const auto index = std::size_t(value);
        if (!sample.values[index])
            continue;
        // Taken before addPoint, after which the last point would be the new one and the segment
        // would have no length.
        if (!sample.startsLine[index])
            from[index] = lineEnd(value);
        addPoint(value, sample.msecs, *sample.values[index], sample.startsLine[index]);
        fitValueRange(value, *sample.values[index], *sample.values[index]);
    }
    if (!drawSegments(from))
        redrawLines();
}

// Nothing for an empty line or one ending in NaN, as setLine can leave it: there is no point to
// join the next one to.
std::optional<QPointF> ValueChart::lineEnd(LiveValue value) const
{
    const QCPGraphDataContainer& data = *lanes_[std::size_t(value)].graph->data();
    if (data.isEmpty() || std::isnan((data.constEnd() - 1)->value))
        return std::nullopt;
    return QPointF((data.constEnd() - 1)->key, (data.constEnd() - 1)->value);
}

bool ValueChart::drawSegments(const std::array<std::optional<QPointF>, LiveValueCount>& from)
{
    // While a full replot is queued, the axes may already have new ranges that the buffer's
    // picture does not show; a segment placed by them would not meet its line.
    QCPAbstractPaintBuffer* const buffer =
        redrawAllPending_ ? nullptr : plot_->linesBuffer(*linesLayer_);
    if (buffer == nullptr)
        return false;
    std::unique_ptr<QCPPainter> painter(buffer->startPainting());
    painter->setAntialiasing(false); // as the lines are drawn
    std::optional<int> left;
    std::optional<int> right;
    for (std::size_t i = 0; i < LiveValueCount; ++i) {
        const Lane& lane = lanes_[i];
        if (!from[i] || !shown_[i])
            continue;
        // There is a last point to read: from is set only for values whose new point append has
        // just added.
        const QCPGraphData& to = *(lane.graph->data()->constEnd() - 1);
        const QPointF a = lane.graph->coordsToPixels(from[i]->x(), from[i]->y());
        const QPointF b = lane.graph->coordsToPixels(to.key, to.value);
        // Clipped and drawn as the plot draws a segment of the line.
        painter->setClipRect(lane.rect->rect());
        painter->setPen(lane.graph->pen());
        painter->drawLine(QLineF(a, b));
        // Rounded outwards to whole pixels. A segment from x 100.4 to 103.2 gives 100 and 104, and
        // the strip repainted runs from 98 to 106, two pixels more on either side.
        left = std::min(left.value_or(int(a.x())), int(std::floor(std::min(a.x(), b.x()))));
        right = std::max(right.value_or(int(b.x())), int(std::ceil(std::max(a.x(), b.x()))));
    }
    buffer->donePainting();
    painter.reset();
    if (left)
        plot_->update(QRect(*left - 2, 0, *right - *left + 5, plot_->height()));
    // True also when no segment was drawn, as for a line's first point, which has nothing to join
    // yet.
    return true;
}

void ValueChart::addPoint(LiveValue value, qint64 msecs, double y, bool startsLine)
{
    QCPGraphDataContainer& data = *lanes_[std::size_t(value)].graph->data();
    // A point without a value between two others breaks the line there.
    if (startsLine && !data.isEmpty())
        data.add(QCPGraphData(keyOf(msecs), NoValue));
    data.add(QCPGraphData(keyOf(msecs), y));
}

// findBegin steps back one point from the first at or after msecs. With points at 1, 2 and 3
// seconds and msecs 2500 it finds the one at 2, so only the one at 1 goes. Nothing is redrawn
// here.
void ValueChart::dropBefore(qint64 msecs)
{
    for (const Lane& lane : lanes_) {
        QCPGraphDataContainer& data = *lane.graph->data();
        const auto entering = data.findBegin(keyOf(msecs));
        // The end comes back for an empty line, and has no key to read.
        if (entering != data.constEnd())
            data.removeBefore(entering->key);
    }
}

void ValueChart::setLine(LiveValue value, const QList<QPointF>& points)
{
    QVector<QCPGraphData> data;
    data.reserve(points.size());
    for (const QPointF& point : points)
        data.append(QCPGraphData(keyOf(qint64(point.x())), point.y()));
    // True says the points are already in time order, so they are not sorted: the caller must hand
    // them over that way, or lookups by time go wrong.
    lanes_[std::size_t(value)].graph->data()->set(data, true);
    redrawLines();
}

// A lane from 0 to 100 given 120 becomes 0 to 120. A value within the range costs no redraw.
void ValueChart::fitValueRange(LiveValue value, double low, double high)
{
    QCPAxis* axis = lanes_[std::size_t(value)].rect->axis(QCPAxis::atLeft);
    const QCPRange range = axis->range();
    if (low < range.lower || high > range.upper) {
        axis->setRange(std::min(low, range.lower), std::max(high, range.upper));
        redrawAll();
    }
}

std::pair<double, double> ValueChart::valueRange(LiveValue value) const
{
    const QCPRange range = lanes_[std::size_t(value)].rect->axis(QCPAxis::atLeft)->range();
    return {range.lower, range.upper};
}

void ValueChart::showTimes(qint64 from, qint64 to)
{
    from_ = from;
    to_ = to;
    // Chosen after from_ and to_ are set, because showsDates reads them.
    timeTicker_->setDateTimeFormat(showsDates() ? DateAndTime : TimeOfDay);
    for (const Lane& lane : lanes_)
        lane.rect->axis(QCPAxis::atBottom)->setRange(keyOf(from), keyOf(to));
    moveCursorLines();
    redrawAll();
    Q_EMIT timesShown(from, to);
}

bool ValueChart::showsDates() const
{
    // Days in local time: two minutes across midnight already show dates.
    return QDateTime::fromMSecsSinceEpoch(from_).date() !=
           QDateTime::fromMSecsSinceEpoch(to_).date();
}

const QCPAxisRect& ValueChart::shownLane() const
{
    for (std::size_t i = 0; i < LiveValueCount; ++i) {
        if (shown_[i])
            return *lanes_[i].rect;
    }
    // With no lane shown the first still serves, so callers always get a rect.
    return *lanes_[0].rect;
}

int ValueChart::laneWidth() const
{
    return shownLane().width();
}

void ValueChart::setValueShown(LiveValue value, bool shown)
{
    shown_[std::size_t(value)] = shown;
    layOutLanes();
}

void ValueChart::allowNavigation(qint64 first, qint64 last)
{
    // Until this is called, dragging and the wheel change nothing.
    bounds_ = {first, last};
}

void ValueChart::placeCursor(qint64 msecs)
{
    // Kept even when outside the times shown: the line is then hidden, and appears once showTimes
    // brings its time into view.
    cursor_ = msecs;
    moveCursorLines();
    redrawLines();
    Q_EMIT cursorMoved(msecs);
}

// Splits the points at each NaN. A line is opened only when a real point follows a break, so NaNs
// in a row or at either end leave no empty line.
QList<QList<QPointF>> ValueChart::drawnLines(LiveValue value) const
{
    QList<QList<QPointF>> lines;
    bool broken = true;
    for (const QCPGraphData& point : *lanes_[std::size_t(value)].graph->data()) {
        if (std::isnan(point.value)) {
            broken = true;
            continue;
        }
        if (broken)
            lines.emplace_back();
        broken = false;
        lines.last().append(QPointF(qreal(msecsOf(point.key)), point.value));
    }
    return lines;
}

QPixmap ValueChart::toPixmap(int width, int height, double scale)
{
    return plot_->toPixmap(width, height, scale);
}

std::optional<qint64> ValueChart::timeAt(qreal x) const
{
    const QRect lanes = shownLane().rect(); // the lanes share their left and right
    if (x < lanes.left() || x > lanes.right() || lanes.width() <= 0)
        return std::nullopt;
    // With the lanes' left at 50, a width of 200 and x at 100, the share is 0.25: a quarter of the
    // way from from_ to to_.
    const double share = (x - lanes.left()) / lanes.width();
    return from_ + qint64(std::llround(share * double(to_ - from_)));
}

void ValueChart::moveCursorLines()
{
    const bool inView = cursor_ && *cursor_ >= from_ && *cursor_ <= to_ && to_ > from_;
    for (std::size_t i = 0; i < LiveValueCount; ++i) {
        QCPItemStraightLine* line = lanes_[i].cursor;
        line->setVisible(inView && shown_[i]);
        if (inView) {
            // Two points at the same time make the line vertical; it runs on past both and is
            // clipped to its lane, so the heights 0 and 1 do not matter.
            line->point1->setCoords(keyOf(*cursor_), 0);
            line->point2->setCoords(keyOf(*cursor_), 1);
        }
    }
}

void ValueChart::redrawAll()
{
    // Queued, so several changes in one turn of the event loop cost one replot.
    redrawAllPending_ = true;
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void ValueChart::redrawLines()
{
    // The queued replot draws the lines as well, so drawing them now would be work done twice.
    if (!redrawAllPending_)
        linesLayer_->replot();
}

void ValueChart::mousePressEvent(QMouseEvent* event)
{
    if (bounds_ && event->button() == Qt::LeftButton)
        dragX_ = event->position().x();
}

void ValueChart::mouseMoveEvent(QMouseEvent* event)
{
    const qreal x = event->position().x();
    if (dragX_) {
        const qint64 span = to_ - from_;
        // Dragging right shows earlier times: 10 pixels right in lanes 600 wide showing 60 seconds
        // shifts them by -1000 ms.
        const auto shift =
            qint64(std::llround((*dragX_ - x) * double(span) / std::max(1, laneWidth())));
        // The span is kept and only its start is held within the bounds. The inner max keeps the
        // upper limit from falling below the lower, which std::clamp does not allow.
        const qint64 from = std::clamp(from_ + shift, bounds_->first,
                                       std::max(bounds_->first, bounds_->second - span));
        showTimes(from, from + span);
        // Each move is measured from the last one, since from_ has already taken in the shift so
        // far.
        dragX_ = x;
    }
    // Read after the pan, so the cursor gets the time now under the pointer.
    if (const std::optional<qint64> time = timeAt(x))
        placeCursor(*time);
}

void ValueChart::mouseReleaseEvent(QMouseEvent*)
{
    dragX_.reset();
}

void ValueChart::wheelEvent(QWheelEvent* event)
{
    const std::optional<qint64> centre = timeAt(event->position().x());
    if (!bounds_ || !centre || event->angleDelta().y() == 0)
        return;
    // The two factors undo each other: 0.8 times 1.25 is 1.
    const double factor = event->angleDelta().y() > 0 ? 0.8 : 1.25;
    // At least the shortest span, so the clamp below has valid limits even for a log shorter than
    // ten seconds.
    const qint64 whole = std::max<qint64>(bounds_->second - bounds_->first, ShortestSpan);
    const qint64 span = std::clamp(qint64(double(to_ - from_) * factor), ShortestSpan, whole);
    // The share of the view left of the pointer, kept so that its time stays put. In a view of 0
    // to 60000 with the pointer at 15000 it is 0.25; zooming in makes the span 48000 and the start
    // 3000, unless the bounds move it.
    const double before = double(*centre - from_) / double(to_ - from_);
    const qint64 from = std::clamp(*centre - qint64(before * double(span)), bounds_->first,
                                   std::max(bounds_->first, bounds_->second - span));
    showTimes(from, from + span);
    event->accept();
}
