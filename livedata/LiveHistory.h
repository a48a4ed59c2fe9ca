#pragma once

#include "ChartHistory.h"

#include <QDateTime>
#include <QObject>

#include <chrono>

class LiveValueFeed;

// The live reads of the last ten minutes, kept from start-up whether the chart is open or not,
// so that the chart shows them when it opens. It holds no plot, which costs the start-up
// nothing.
class LiveHistory : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::minutes Span{10};

    explicit LiveHistory(LiveValueFeed& feed);

    const ChartHistory& samples() const { return samples_; }
    // The time of the newest read or loss, in msecs since the epoch.
    qint64 latest() const { return latest_; }

Q_SIGNALS:
    void sampleAdded(const ChartHistory::Sample& sample);
    void linesBroken();

private:
    void add(const LiveRead& read);
    void breakLines(const QDateTime& at);

    ChartHistory samples_{Span};
    qint64 latest_;
};
