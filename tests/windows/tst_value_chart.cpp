// The chart's lines drawn in pieces: joined again they are the history's lines, whether drawn
// at once or sample by sample, and dropping old pieces keeps every newer point.

#include "ChartHistory.h"
#include "ValueChart.h"

#include <QApplication>
#include <QTest>

#include <cmath>

namespace {

struct Events {
    int samples;
    int lossAfter;    // the link lost after this sample; -1: never
    int silenceAfter; // a pause longer than any readout's after this sample; -1: never
};

// Samples every 500 ms; the window at 72 (no engine speed) in every third.
ChartHistory historyOf(const Events& events, ValueChart* appendTo = nullptr)
{
    ChartHistory history;
    qint64 msecs = 0;
    for (int i = 0; i < events.samples; ++i) {
        LiveNumbers values;
        for (std::size_t v = 0; v < LiveValueCount; ++v)
            values[v] = std::sin(i * 0.7 + double(v));
        if (i % 3 == 2)
            values[std::size_t(LiveValue::Rpm)].reset();
        history.add(msecs, values);
        if (appendTo != nullptr)
            appendTo->append(history.samples().back());
        if (i == events.lossAfter)
            history.breakLines();
        msecs += i == events.silenceAfter ? 5000 : 500;
    }
    return history;
}

QList<QList<QPointF>> linesOf(const ChartHistory& history, LiveValue value)
{
    const std::vector<QList<QPointF>> lines = history.lines(value);
    return {lines.begin(), lines.end()};
}

} // namespace

Q_DECLARE_METATYPE(Events)

class ValueChartTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void piecesJoinIntoTheHistorysLines_data()
    {
        QTest::addColumn<int>("piecePoints");
        QTest::addColumn<Events>("events");
        QTest::newRow("one piece") << 1000 << Events{20, -1, -1};
        QTest::newRow("pieces of 3") << 3 << Events{20, -1, -1};
        QTest::newRow("pieces of 2, a loss") << 2 << Events{21, 7, -1};
        QTest::newRow("pieces of 4, a silence and a loss") << 4 << Events{30, 20, 9};
        QTest::newRow("a loss at a piece's end") << 3 << Events{12, 2, -1};
    }

    void piecesJoinIntoTheHistorysLines()
    {
        QFETCH(int, piecePoints);
        QFETCH(Events, events);
        ValueChart appended(piecePoints);
        const ChartHistory history = historyOf(events, &appended);
        ValueChart drawn(piecePoints);
        drawn.draw(history);
        for (const LiveValue value : AllLiveValues) {
            const QList<QList<QPointF>> lines = linesOf(history, value);
            QCOMPARE(lines.size(), 1 + (events.lossAfter >= 0) + (events.silenceAfter >= 0));
            QCOMPARE(appended.drawnLines(value), lines);
            QCOMPARE(drawn.drawnLines(value), lines);
        }
    }

    void droppingOldPiecesKeepsEveryNewerPoint()
    {
        ValueChart chart(3);
        const ChartHistory history = historyOf({20, -1, -1}, &chart);
        const qint64 from = 4200;
        chart.dropBefore(from);
        const QList<QPointF> line = chart.drawnLines(LiveValue::Map).value(0);
        QList<QPointF> newer = linesOf(history, LiveValue::Map).value(0);
        newer.removeIf([from](const QPointF& p) { return p.x() < qreal(from); });
        QVERIFY(line.size() > newer.size());             // a piece reaching into the view
        QVERIFY(line.size() < history.samples().size()); // and none wholly before it
        QCOMPARE(line.mid(line.size() - newer.size()), newer);
    }
};

QTEST_MAIN(ValueChartTest)

#include "tst_value_chart.moc"
