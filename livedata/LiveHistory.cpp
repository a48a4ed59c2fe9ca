/*
 * Stores what the feed reports and passes it on; each signal goes out only after the history and
 * latest_ are updated, so a slot that reads them back finds the new state.
 */
#include "LiveHistory.h"

#include "LiveValueFeed.h"

LiveHistory::LiveHistory(LiveValueFeed& feed) : latest_(feed.now().toMSecsSinceEpoch())
{
    connect(&feed, &LiveValueFeed::readArrived, this, &LiveHistory::add);
    connect(&feed, &LiveValueFeed::linkLost, this, &LiveHistory::breakLines);
}

void LiveHistory::add(const LiveRead& read)
{
    latest_ = read.time.toMSecsSinceEpoch();
    samples_.add(latest_, liveNumbers(liveTexts(read)));
    Q_EMIT sampleAdded(samples_.samples().back());
}

void LiveHistory::breakLines(const QDateTime& at)
{
    latest_ = at.toMSecsSinceEpoch();
    samples_.breakLines();
    Q_EMIT linesBroken();
}
