/*
 * Keeps live samples in time order, drops those older than the span, and turns them into line
 * pieces or looks one up by time. A loss is remembered until the next sample, which carries the
 * mark; both readers use that mark and the longest read interval to tell where values were
 * unknown.
 */
#include "ChartHistory.h"

#include <algorithm>

ChartHistory::ChartHistory(std::chrono::milliseconds span) : span_(span) {}

void ChartHistory::add(qint64 msecs, const LiveNumbers& values)
{
    samples_.push_back({msecs, values, lossPending_});
    lossPending_ = false;
    // A span of zero keeps every sample.
    if (span_.count() == 0)
        return;
    // The sample just added is never older than its own limit, so the loop stops before the deque
    // runs empty.
    while (samples_.front().msecs < msecs - span_.count())
        samples_.pop_front();
}

void ChartHistory::breakLines()
{
    // A loss before the first sample has no line to break.
    lossPending_ = !samples_.empty();
}

std::vector<QList<QPointF>> ChartHistory::lines(LiveValue value) const
{
    std::vector<QList<QPointF>> lines;
    const auto index = std::size_t(value);
    bool broken = true;
    qint64 lastRead = 0;
    for (const Sample& sample : samples_) {
        // The break is held until this value is next known: if the sample after a loss lacks it,
        // the following one still starts a new piece.
        broken = broken || sample.afterLoss;
        const std::optional<double>& y = sample.values[index];
        if (!y)
            continue;
        if (broken || sample.msecs - lastRead > LongestReadInterval.count())
            lines.emplace_back();
        lines.back().append(QPointF(qreal(sample.msecs), *y));
        lastRead = sample.msecs;
        broken = false;
    }
    return lines;
}

const ChartHistory::Sample* ChartHistory::sampleAt(qint64 msecs) const
{
    // Finds the first sample later than msecs, so the one before it is the newest at or before
    // that time; the search relies on ascending times.
    const auto after = std::upper_bound(samples_.begin(), samples_.end(), msecs,
                                        [](qint64 t, const Sample& s) { return t < s.msecs; });
    if (after == samples_.begin())
        return nullptr;
    const Sample& sample = *std::prev(after);
    // Between the last sample before a loss and the first after it nothing is known, however short
    // the gap.
    const bool lossFollows = after != samples_.end() && after->afterLoss;
    const bool tooOld = msecs - sample.msecs > LongestReadInterval.count();
    return lossFollows || tooOld ? nullptr : &sample;
}
