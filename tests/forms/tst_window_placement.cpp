// Where a window's frame goes on screens with panels and docks, in logical pixels.

#include "WindowPlacement.h"

#include <QTest>

// Checks placedFramePosition against a table in which each row gives a designed position, a frame
// size, the available area and the position expected. Qt Test runs framePosition once per row of
// framePosition_data, and QFETCH finds the columns by name and type, so both functions have to
// agree on them.
class WindowPlacementTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void framePosition_data()
    {
        QTest::addColumn<QPoint>("designed");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("placed");
        const QSize main(802, 612); // the main window's client area with an assumed frame
        QTest::newRow("fits where designed")
            << QPoint(274, 50) << main << QRect(0, 0, 1280, 1024) << QPoint(274, 50);
        // 274 + 802 = 1076 and 50 + 612 = 662, so a frame that touches both far edges still fits
        // and stays put.
        QTest::newRow("fits exactly")
            << QPoint(274, 50) << main << QRect(0, 0, 1076, 662) << QPoint(274, 50);
        QTest::newRow("too far right: in by as much")
            << QPoint(274, 50) << main << QRect(0, 0, 853, 683) << QPoint(51, 50);
        QTest::newRow("too far down: up by as much")
            << QPoint(274, 50) << main << QRect(0, 0, 1280, 640) << QPoint(274, 28);
        // The bottom overshoots 600 by 62, which would give y = -12, above the panel; the area's
        // top edge wins. The width overshoots 1024 by 52, hence x = 222.
        QTest::newRow("too tall, panel on top: the top of the area")
            << QPoint(274, 50) << main << QRect(0, 27, 1024, 573) << QPoint(222, 27);
        QTest::newRow("too wide, dock on the left: the left of the area")
            << QPoint(274, 50) << main << QRect(72, 0, 728, 800) << QPoint(72, 50);
        QTest::newRow("left of a dock: beside it")
            << QPoint(10, 50) << QSize(290, 172) << QRect(72, 0, 1208, 1024) << QPoint(72, 50);
        QTest::newRow("second screen to the right")
            << QPoint(274, 50) << main << QRect(1280, 0, 1024, 768) << QPoint(1280, 50);
    }

    void framePosition()
    {
        QFETCH(QPoint, designed);
        QFETCH(QSize, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, placed);
        QCOMPARE(placedFramePosition(designed, frame, available), placed);
    }
};

QTEST_APPLESS_MAIN(WindowPlacementTest)
#include "tst_window_placement.moc"
