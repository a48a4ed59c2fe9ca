#pragma once

#include "LiveRead.h"

#include <QDateTime>
#include <QObject>

#include <functional>

// Every live read, stamped with the wall clock, from where the chart and the value log take
// them: the readout's reads at 67, Ler's read at 72 and the progress window's reads at 72. The
// tool feeds it from the device session; it makes no exchange of its own.
class LiveValueFeed : public QObject {
    Q_OBJECT

public:
    using WallClock = std::function<QDateTime()>;

    // clock stamps each read; empty: the system's clock.
    explicit LiveValueFeed(WallClock clock = {});

    QDateTime now() const;

    // A read that succeeded; rpmFactor is the one the readout converted its engine speed with.
    void reportRead(LiveWindow window, const LiveWindowBytes& bytes,
                    std::optional<std::int32_t> rpmFactor = std::nullopt);
    // A live read that failed: the values are unknown until the next good read.
    void reportLoss();

Q_SIGNALS:
    void readArrived(const LiveRead& read);
    void linkLost(const QDateTime& at);

private:
    WallClock clock_;
};
