/*
 * Keeps a sliding window of samples and settles, as each one arrives, which values start a new
 * line there. add() decides this from each value's own last read and loss flag, and lines() only
 * follows the stored marks. Samples must come in time order, since sampleAt() bisects them and the
 * oldest are dropped from the front.
 */
#include "ChartHistory.h"

#include <algorithm>

ChartHistory::ChartHistory(std::chrono::milliseconds span) : span_(span) {}

void ChartHistory::add(qint64 msecs, const LiveNumbers& values)
{
    Sample sample{msecs, values, lossPending_, {}};
    lossPending_ = false;
    for (std::size_t i = 0; i < LiveValueCount; ++i) {
        if (!values[i])
            continue;
        // A value missing from a few samples keeps its line as long as its own reads lie close
        // enough: 2000 ms apart continues it, 2001 ms breaks it.
        sample.startsLine[i] = !lastRead_[i] || lostSinceRead_[i] ||
                               msecs - *lastRead_[i] > LongestReadInterval.count();
        lastRead_[i] = msecs;
        lostSinceRead_[i] = false;
    }
    samples_.push_back(sample);
    if (span_.count() == 0)
        return;
    // With a positive span the sample just added never qualifies, so the deque cannot run empty
    // here.
    while (samples_.front().msecs < msecs - span_.count())
        samples_.pop_front();
}

void ChartHistory::breakLines()
{
    lossPending_ = !samples_.empty();
    lostSinceRead_.fill(true);
}

std::vector<QList<QPointF>> ChartHistory::lines(LiveValue value) const
{
    std::vector<QList<QPointF>> lines;
    const auto index = std::size_t(value);
    for (const Sample& sample : samples_) {
        const std::optional<double>& y = sample.values[index];
        if (!y)
            continue;
        // The sample that began a line may have been dropped already, so the first point left
        // opens one whatever its mark says.
        if (lines.empty() || sample.startsLine[index])
            lines.emplace_back();
        lines.back().append(QPointF(qreal(sample.msecs), *y));
    }
    return lines;
}

const ChartHistory::Sample* ChartHistory::sampleAt(qint64 msecs) const
{
    const auto after = std::upper_bound(samples_.begin(), samples_.end(), msecs,
                                        [](qint64 t, const Sample& s) { return t < s.msecs; });
    if (after == samples_.begin())
        return nullptr;
    const Sample& sample = *std::prev(after);
    const bool lossFollows = after != samples_.end() && after->afterLoss;
    const bool tooOld = msecs - sample.msecs > LongestReadInterval.count();
    return lossFollows || tooOld ? nullptr : &sample;
}
