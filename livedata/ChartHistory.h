#pragma once

#include "LiveRead.h"

#include <QList>
#include <QPointF>
#include <QtGlobal>

#include <array>

#include <chrono>
#include <deque>
#include <optional>
#include <vector>

// The samples a chart draws, oldest first, and where its lines break: after a lost link, and
// wherever a value went unread for longer than any running readout leaves between two reads
// (the readout stopped for Gravar or Programar, a learning procedure that reads no engine
// speed). A line never bridges time in which the value was not known.
class ChartHistory {
public:
    struct Sample {
        qint64 msecs; // since the epoch, as the time axis counts
        LiveNumbers values;
        bool afterLoss; // the link was lost since the sample before
        // For each value it carries: the point begins a new line.
        std::array<bool, LiveValueCount> startsLine;
    };

    static constexpr std::chrono::milliseconds LongestReadInterval{2000};

    // Keeps the samples of the last span before the newest; a zero span keeps them all.
    explicit ChartHistory(std::chrono::milliseconds span = {});

    void add(qint64 msecs, const LiveNumbers& values);
    void breakLines(); // the link was lost: the next sample starts new lines

    const std::deque<Sample>& samples() const { return samples_; }
    bool empty() const { return samples_.empty(); }
    qint64 firstMsecs() const { return samples_.front().msecs; }
    qint64 lastMsecs() const { return samples_.back().msecs; }

    // The lines of one value, each a run of (msecs, value) points.
    std::vector<QList<QPointF>> lines(LiveValue value) const;

    // The newest sample at or before msecs if no line breaks between it and msecs; null there.
    const Sample* sampleAt(qint64 msecs) const;

private:
    std::chrono::milliseconds span_;
    std::deque<Sample> samples_;
    bool lossPending_ = false;
    // Per value: when it was last read, and whether the link was lost since.
    std::array<std::optional<qint64>, LiveValueCount> lastRead_{};
    std::array<bool, LiveValueCount> lostSinceRead_{};
};
