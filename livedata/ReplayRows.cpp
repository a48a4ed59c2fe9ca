/*
 * Holds the rows of a log and thins them out for drawing at any zoom. add() collects rows;
 * finish() then sorts them, marks where lines start and summarises each value in blocks of 64
 * rows. The queries rely on that order and on those blocks, so they must come after finish().
 * summary() joins whole blocks with the loose rows at either end, which spares points() a visit to
 * every row. A value that was not read is NaN throughout.
 */
#include "ReplayRows.h"

#include "ChartHistory.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::size_t BlockRows = 64;
constexpr double NoValue = std::numeric_limits<double>::quiet_NaN();
constexpr double Infinity = std::numeric_limits<double>::infinity();
// The live chart's limit, so that a replay breaks its lines after the same gaps.
constexpr qint64 LongestGap = ChartHistory::LongestReadInterval.count();

} // namespace

ReplayRows::Summary ReplayRows::Summary::none()
{
    // The infinities lose to any finite value, so the first one taken sets both low and high.
    return {Infinity, -Infinity, 0, 0, false};
}

void ReplayRows::Summary::take(const Summary& other)
{
    if (!other.any())
        return;
    // Strict comparisons keep the earliest row among equals when rows are taken in order; for a
    // constant value lowRow and highRow are then the same row.
    if (other.low < low) {
        low = other.low;
        lowRow = other.lowRow;
    }
    if (other.high > high) {
        high = other.high;
        highRow = other.highRow;
    }
    startsLine = startsLine || other.startsLine;
}

void ReplayRows::add(qint64 msecs, const LiveNumbers& values)
{
    Row row{msecs, {}, 0};
    for (std::size_t i = 0; i < LiveValueCount; ++i)
        row.values[i] = values[i].value_or(NoValue);
    rows_.push_back(row);
}

void ReplayRows::finish()
{
    const auto earlier = [](const Row& a, const Row& b) { return a.msecs < b.msecs; };
    // Stable, so rows with the same time keep the order in which they were added.
    if (!std::is_sorted(rows_.begin(), rows_.end(), earlier))
        std::stable_sort(rows_.begin(), rows_.end(), earlier);
    std::array<std::optional<qint64>, LiveValueCount> lastRead{};
    for (Row& row : rows_) {
        row.startsLine = 0;
        for (std::size_t i = 0; i < LiveValueCount; ++i) {
            if (std::isnan(row.values[i]))
                continue;
            // One bit per value: if the values at index 0 and 2 start a line here, startsLine is
            // 5.
            if (!lastRead[i] || row.msecs - *lastRead[i] > LongestGap)
                row.startsLine |= std::uint8_t(1u << i);
            lastRead[i] = row.msecs;
        }
    }
    for (std::size_t value = 0; value < LiveValueCount; ++value) {
        // Cleared first, so finish() can run again after further rows were added.
        blocks_[value].clear();
        for (std::size_t first = 0; first < rows_.size(); first += BlockRows)
            blocks_[value].push_back(Summary::none());
        for (std::size_t row = 0; row < rows_.size(); ++row)
            blocks_[value][row / BlockRows].take(rowSummary(row, value));
    }
}

ReplayRows::Summary ReplayRows::rowSummary(std::size_t row, std::size_t value) const
{
    const double y = rows_[row].values[value];
    if (std::isnan(y))
        return Summary::none();
    return {y, y, std::uint32_t(row), std::uint32_t(row), bool(rows_[row].startsLine >> value & 1)};
}

ReplayRows::Summary ReplayRows::summary(std::size_t value, std::size_t from, std::size_t to) const
{
    Summary sum = Summary::none();
    std::size_t row = from;
    // From row 60 to 200, this takes rows 60 to 63 singly, the next loop the blocks of rows 64 to
    // 127 and 128 to 191, and the last one rows 192 to 199.
    for (; row < to && row % BlockRows != 0; ++row)
        sum.take(rowSummary(row, value));
    for (; row + BlockRows <= to; row += BlockRows)
        sum.take(blocks_[value][row / BlockRows]);
    for (; row < to; ++row)
        sum.take(rowSummary(row, value));
    return sum;
}

std::size_t ReplayRows::rowAfter(qint64 msecs) const
{
    return std::size_t(std::upper_bound(rows_.begin(), rows_.end(), msecs,
                                        [](qint64 t, const Row& row) { return t < row.msecs; }) -
                       rows_.begin());
}

// Rows before from must not be later than msecs. The cost grows with the distance to the answer,
// not with the size of the log, which suits a walk from pixel to pixel.
std::size_t ReplayRows::rowAfter(qint64 msecs, std::size_t from) const
{
    // Steps of 1, 2, 4, … until a row later than msecs, then a search within the last step.
    std::size_t low = from;
    std::size_t high = from;
    for (std::size_t step = 1; high < rows_.size() && rows_[high].msecs <= msecs; step *= 2) {
        // Starting at row 10, high goes to 11, 13 and 17; if row 17 is the first one found later
        // than msecs, only rows 13 to 16 are left to search.
        low = high;
        high = std::min(high + step, rows_.size());
    }
    return std::size_t(std::upper_bound(rows_.begin() + std::ptrdiff_t(low),
                                        rows_.begin() + std::ptrdiff_t(high), msecs,
                                        [](qint64 t, const Row& row) { return t < row.msecs; }) -
                       rows_.begin());
}

QList<QPointF> ReplayRows::points(LiveValue value, qint64 from, qint64 to, int pixels) const
{
    const auto index = std::size_t(value);
    // From the row the line enters the view from to the one it leaves it for.
    const std::size_t first = std::max<std::size_t>(rowAfter(from), 1) - 1;
    // rowAfter(to - 1) is the first row at or after to; the 1 added includes it, so the line runs
    // on to the edge of the view.
    const std::size_t end = std::min(rowAfter(to - 1) + 1, rows_.size());
    QList<QPointF> points;
    const auto add = [&](std::uint32_t row, bool startsLine) {
        const qreal x = qreal(rows_[row].msecs);
        // A NaN point between two lines keeps them from being joined; before the very first point
        // none is needed.
        if (startsLine && !points.isEmpty())
            points.append(QPointF(x, NoValue));
        points.append(QPointF(x, rows_[row].values[index]));
    };
    // Thinning leaves up to two rows per pixel, so with no more rows than that all are drawn: 800
    // pixels take up to 1600 rows as they are. If pixels is zero or less and there are more than
    // two rows, the loop below does not run and the result is empty.
    if (end <= first + 2 * std::size_t(std::max(pixels, 1))) {
        for (std::size_t row = first; row < end; ++row) {
            if (!std::isnan(rows_[row].values[index]))
                add(std::uint32_t(row), rows_[row].startsLine >> index & 1);
        }
        return points;
    }
    std::size_t row = first;
    for (int pixel = 0; pixel < pixels; ++pixel) {
        // Multiplying before dividing keeps rounding from adding up. From 0 to 1000 over 4 pixels,
        // the ends are 250, 500, 750 and 1000, and a row at 250 belongs to the second pixel. The
        // last pixel runs to end instead, to take in the row beyond the view.
        const qint64 pixelEnd = from + (to - from) * (pixel + 1) / pixels;
        const std::size_t next = pixel + 1 == pixels ? end : rowAfter(pixelEnd - 1, row);
        const Summary sum = summary(index, row, next);
        row = next;
        if (!sum.any())
            continue;
        // Lowest and highest go out in row order, so time never runs backwards and a short spike
        // survives the thinning. A line start anywhere in the pixel is marked before its first
        // point.
        add(std::min(sum.lowRow, sum.highRow), sum.startsLine);
        if (sum.lowRow != sum.highRow)
            add(std::max(sum.lowRow, sum.highRow), false);
    }
    return points;
}

std::optional<std::pair<double, double>> ReplayRows::extent(LiveValue value) const
{
    Summary sum = Summary::none();
    for (const Summary& block : blocks_[std::size_t(value)])
        sum.take(block);
    if (!sum.any())
        return std::nullopt;
    return std::pair(sum.low, sum.high);
}

std::optional<LiveNumbers> ReplayRows::valuesAt(qint64 msecs) const
{
    const std::size_t after = rowAfter(msecs);
    // No row at or before msecs, or one more than 2000 ms old, gives nothing.
    if (after == 0 || msecs - rows_[after - 1].msecs > LongestGap)
        return std::nullopt;
    LiveNumbers values;
    for (std::size_t i = 0; i < LiveValueCount; ++i) {
        // Only this one row counts: a value it does not carry stays empty, even if the row before
        // had it.
        const double y = rows_[after - 1].values[i];
        if (!std::isnan(y))
            values[i] = y;
    }
    return values;
}
