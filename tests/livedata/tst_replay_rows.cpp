// A replay's rows: any span comes back in a few points a pixel with its lowest and highest
// values and its breaks, in time order, and the values at a time read out.

#include "ReplayRows.h"
#include "SampleValues.h"

#include <QTest>

#include <algorithm>
#include <cmath>

class ReplayRowsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows every 500 ms with a quiet minute after every thousandth, one value a spike at row 777.
    void replayPointsAreAFewAPixel_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pixels");
        QTest::newRow("fewer rows than pixels") << 300 << 800;
        QTest::newRow("two rows a pixel") << 1600 << 800;
        QTest::newRow("a hundred rows a pixel") << 80'000 << 800;
        QTest::newRow("rows in blocks and between") << 5'003 << 7;
    }

    void replayPointsAreAFewAPixel()
    {
        QFETCH(int, rows);
        QFETCH(int, pixels);
        ReplayRows replay;
        qint64 msecs = 1'000'000;
        for (int i = 0; i < rows; ++i) {
            LiveNumbers values = valuesOf(i);
            if (i == 777)
                values[std::size_t(LiveValue::Lambda)] = 5000;
            replay.add(msecs, values);
            msecs += i % 1000 == 999 ? 60'000 : 500;
        }
        replay.finish();
        const int gaps = (rows - 1) / 1000;
        for (const LiveValue value : {LiveValue::Lambda, LiveValue::Rpm}) {
            const QList<QPointF> points =
                replay.points(value, replay.firstMsecs(), replay.lastMsecs(), pixels);
            const qsizetype breaks = std::count_if(
                points.begin(), points.end(), [](const QPointF& p) { return std::isnan(p.y()); });
            QCOMPARE(breaks, gaps);
            QVERIFY(points.size() <= std::max(2 * pixels + gaps, 2 * rows));
            QVERIFY(
                std::is_sorted(points.begin(), points.end(),
                               [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); }));
            const auto extent = replay.extent(value);
            QVERIFY(extent);
            double low = extent->second;
            double high = extent->first;
            for (const QPointF& p : points) {
                if (!std::isnan(p.y())) {
                    low = std::min(low, p.y());
                    high = std::max(high, p.y());
                }
            }
            QCOMPARE(low, extent->first);
            QCOMPARE(high, extent->second);
        }
        if (rows > 777)
            QCOMPARE(replay.extent(LiveValue::Lambda)->second, 5000.0);
        if (rows <= 2 * pixels) // every row
            QCOMPARE(replay.points(LiveValue::Map, replay.firstMsecs(), replay.lastMsecs(), pixels)
                         .size(),
                     rows + gaps);
    }

    void replayRowsComeInTimeOrderAndReadOut()
    {
        ReplayRows replay;
        LiveNumbers values;
        for (const qint64 msecs : {1000, 500, 1500, 9000}) {
            values[std::size_t(LiveValue::Map)] = double(msecs);
            replay.add(msecs, values);
        }
        replay.finish();
        QCOMPARE(replay.firstMsecs(), 500);
        // The line breaks before the row 7.5 s after the one before it.
        QList<qreal> times;
        QList<qreal> numbers;
        for (const QPointF& p : replay.points(LiveValue::Map, 500, 9000, 100)) {
            times << p.x();
            numbers << (std::isnan(p.y()) ? -1 : p.y());
        }
        QCOMPARE(times, (QList<qreal>{500, 1000, 1500, 9000, 9000}));
        QCOMPARE(numbers, (QList<qreal>{500, 1000, 1500, -1, 9000}));
        QCOMPARE(replay.valuesAt(1200).value()[std::size_t(LiveValue::Map)], 1000.0);
        QVERIFY(!replay.valuesAt(1200).value()[std::size_t(LiveValue::Rpm)]);
        QVERIFY(!replay.valuesAt(400));  // before the first row
        QVERIFY(!replay.valuesAt(5000)); // long after the row before
    }
};

QTEST_APPLESS_MAIN(ReplayRowsTest)

#include "tst_replay_rows.moc"
