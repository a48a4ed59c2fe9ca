#pragma once

#include "LiveRead.h"

#include <QList>
#include <QPointF>
#include <QtGlobal>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The rows of a value log as a replay keeps them, in time order: a time and six numbers a row,
// with where each value's line breaks (before its first reading and after more than a
// readout's longest interval without one), and the lowest and highest of each value over
// blocks of rows. The points of any span of time for a plot some pixels wide come from them in
// time proportional to the pixels, whatever the rows.
class ReplayRows {
public:
    void add(qint64 msecs, const LiveNumbers& values);
    // Once every row is in: puts them in time order, finds the breaks, sums up the blocks.
    void finish();

    std::size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    qint64 firstMsecs() const { return rows_.front().msecs; }
    qint64 lastMsecs() const { return rows_.back().msecs; }

    // The line of value from before from to after to, as (msecs, value) points: every row's
    // when there are at most two a pixel, else the lowest and highest of each pixel's rows; a
    // NaN value where the line breaks.
    QList<QPointF> points(LiveValue value, qint64 from, qint64 to, int pixels) const;
    // The lowest and highest of value in all rows; nullopt when no row carries it.
    std::optional<std::pair<double, double>> extent(LiveValue value) const;
    // The values of the newest row at or before msecs, unless it is older than a readout's
    // longest interval.
    std::optional<LiveNumbers> valuesAt(qint64 msecs) const;

private:
    struct Row {
        qint64 msecs;
        std::array<double, LiveValueCount> values; // NaN: not carried
        std::uint8_t startsLine;                   // a bit per value
    };
    // A value over a run of rows: its lowest and highest and where they are, whether its line
    // starts anew in it.
    struct Summary {
        double low;
        double high;
        std::uint32_t lowRow;
        std::uint32_t highRow;
        bool startsLine;
        static Summary none(); // of rows that do not carry the value
        bool any() const { return low <= high; }
        void take(const Summary& other);
    };

    Summary rowSummary(std::size_t row, std::size_t value) const;
    Summary summary(std::size_t value, std::size_t from, std::size_t to) const;
    std::size_t rowAfter(qint64 msecs) const; // the first row later than msecs
    // The same, looked for from row from on, where it is near: a pixel's rows lie together,
    // and a search over the whole log would read its way through all of it for each pixel.
    std::size_t rowAfter(qint64 msecs, std::size_t from) const;

    std::vector<Row> rows_;
    std::array<std::vector<Summary>, LiveValueCount> blocks_;
};
