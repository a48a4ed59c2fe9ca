// The chart's lines: drawn at once or sample by sample they are the history's lines, and
// dropping old points keeps the one the line enters the view from. And a lane per value, a
// picture of what is shown.

#include "ChartHistory.h"
#include "ChartQuantities.h"
#include "ChartWindow.h"
#include "PlotLibrary.h"
#include "SampleValues.h"
#include "ValueChart.h"

#include "FileSizeLimit.h"
#include "ShellTest.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

struct Events {
    int samples;
    int lossAfter;    // the link lost after this sample; -1: never
    int silenceAfter; // a pause longer than any readout's after this sample; -1: never
};

// Samples every 500 ms.
ChartHistory historyOf(const Events& events, ValueChart* appendTo = nullptr)
{
    ChartHistory history;
    qint64 msecs = 0;
    for (int i = 0; i < events.samples; ++i) {
        history.add(msecs, valuesOf(i));
        if (appendTo != nullptr)
            appendTo->append(history.samples().back());
        if (i == events.lossAfter)
            history.breakLines();
        msecs += i == events.silenceAfter ? 5000 : 500;
    }
    return history;
}

// The plot the chart draws on, for what only the plot tells: its lanes and a redraw of all.
QCustomPlot& plotOf(ValueChart& chart)
{
    return *chart.findChild<QCustomPlot*>();
}

QList<QList<QPointF>> linesOf(const ChartHistory& history, LiveValue value)
{
    const std::vector<QList<QPointF>> lines = history.lines(value);
    return {lines.begin(), lines.end()};
}

// Every pixel of a line's colour in a has that colour in b at most a pixel away: a line drawn a
// segment at a time may be rasterised a pixel off where the whole line is drawn.
bool withinAPixel(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    QList<QRgb> lineColours;
    for (const LiveValue value : AllLiveValues)
        lineColours << (0xff000000 | chartQuantity(value).rgb);
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            bool found = !lineColours.contains(a.pixel(x, y));
            for (int dy = -1; dy <= 1 && !found; ++dy) {
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = b.valid(x + dx, y + dy) && b.pixel(x + dx, y + dy) == a.pixel(x, y);
            }
            if (!found)
                return false;
        }
    }
    return true;
}

class Window : public ChartWindow {
public:
    std::optional<LiveNumbers> valuesAt(qint64) const override { return std::nullopt; }
};

} // namespace

Q_DECLARE_METATYPE(Events)

class ValueChartTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesAreTheHistorysLines_data()
    {
        QTest::addColumn<Events>("events");
        QTest::newRow("one line") << Events{20, -1, -1};
        QTest::newRow("a loss") << Events{21, 7, -1};
        QTest::newRow("a silence and a loss") << Events{30, 20, 9};
        QTest::newRow("a loss after the first sample") << Events{12, 0, -1};
    }

    void linesAreTheHistorysLines()
    {
        QFETCH(Events, events);
        ValueChart appended;
        const ChartHistory history = historyOf(events, &appended);
        ValueChart drawn;
        drawn.draw(history);
        for (const LiveValue value : AllLiveValues) {
            const QList<QList<QPointF>> lines = linesOf(history, value);
            QCOMPARE(lines.size(), 1 + (events.lossAfter >= 0) + (events.silenceAfter >= 0));
            QCOMPARE(appended.drawnLines(value), lines);
            QCOMPARE(drawn.drawnLines(value), lines);
        }
    }

    void droppingOldPointsKeepsTheOneEnteringTheView()
    {
        ValueChart chart;
        const ChartHistory history = historyOf({20, -1, -1}, &chart);
        chart.dropBefore(4200);
        const QList<QList<QPointF>> lines = chart.drawnLines(LiveValue::Map);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0], linesOf(history, LiveValue::Map)[0].mid(8)); // 4000 ms on
    }

    // A read draws its own segments onto what was drawn: the same picture as drawing it all anew.
    void aReadDrawsWhatAWholeRedrawDraws()
    {
        ValueChart chart;
        chart.resize(900, 600);
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        chart.showTimes(0, 30'000);
        QCoreApplication::processEvents(); // the queued redraw of everything
        ChartHistory history;
        for (int i = 0; i < 40; ++i) {
            LiveNumbers values;
            for (std::size_t v = 0; v < LiveValueCount; ++v)
                values[v] = 0.5 + 0.4 * std::sin(i * 0.7 + double(v)); // within every range
            history.add(500 * i, values);
            chart.append(history.samples().back());
            if (i == 20)
                history.breakLines();
            QCoreApplication::processEvents();
        }
        const QImage appended = chart.grab().toImage();
        plotOf(chart).replot();
        const QImage redrawn = chart.grab().toImage();
        QVERIFY(withinAPixel(appended, redrawn));
        QVERIFY(withinAPixel(redrawn, appended));
    }

    void valueRangesGrowToTakeInWhatIsDrawn()
    {
        ValueChart chart;
        ChartHistory history;
        LiveNumbers values;
        values[std::size_t(LiveValue::Rpm)] = 9000;
        history.add(0, values);
        chart.append(history.samples().back());
        QCOMPARE(chart.valueRange(LiveValue::Rpm), std::make_pair(0.0, 9000.0));
        QCOMPARE(chart.valueRange(LiveValue::Map).second, 2.5); // as it starts
    }

    void timesCarryTheirDateWhereTheDayChanges_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<bool>("dated");
        const QDate day(2026, 12, 16);
        QTest::newRow("ten minutes")
            << QDateTime(day, QTime(14, 0)) << QDateTime(day, QTime(14, 10)) << false;
        QTest::newRow("a whole day, midnight to midnight")
            << QDateTime(day, QTime(0, 0)) << QDateTime(day, QTime(23, 59, 59)) << false;
        QTest::newRow("ten minutes across midnight")
            << QDateTime(day, QTime(23, 55)) << QDateTime(day.addDays(1), QTime(0, 5)) << true;
        QTest::newRow("three days")
            << QDateTime(day, QTime(8, 0)) << QDateTime(day.addDays(3), QTime(8, 0)) << true;
    }

    // A log over several days must not show the same "00:00:00" at every midnight: where the
    // times shown fall on more than one day, the time axis and the cursor's line name the date.
    void timesCarryTheirDateWhereTheDayChanges()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(bool, dated);
        Window window;
        window.resize(900, 500);
        ValueChart& chart = window.chart();
        chart.showTimes(from.toMSecsSinceEpoch(), to.toMSecsSinceEpoch());
        plotOf(chart).replot();
        QStringList labels;
        QList<double> ticks;
        for (QCPAxisRect* lane : plotOf(chart).axisRects()) {
            if (QCPAxis* time = lane->axis(QCPAxis::atBottom); time->tickLabels()) {
                labels << time->tickVectorLabels().toList();
                ticks << time->tickVector().toList();
            }
        }
        QVERIFY(labels.size() >= 3);
        QCOMPARE(QSet<QString>(labels.begin(), labels.end()).size(), labels.size());
        for (qsizetype i = 0; i < labels.size(); ++i) {
            const QDateTime tick = QDateTime::fromMSecsSinceEpoch(qint64(ticks[i] * 1000));
            QVERIFY2(labels[i].contains(tick.toString(u"HH:mm")), qPrintable(labels[i]));
            QCOMPARE(labels[i].contains(tick.toString(u"dd/MM/yyyy")), dated);
        }

        const QDateTime cursor = to.addSecs(-60);
        chart.placeCursor(cursor.toMSecsSinceEpoch());
        QVERIFY2(window.cursorText().startsWith(
                     cursor.toString(dated ? u"dd/MM/yyyy HH:mm:ss — " : u"HH:mm:ss — ")),
                 qPrintable(window.cursorText()));
    }

    // The pointer as the window system delivers it, to the widget under it: over the plot it
    // moves the cursor, and the wheel zooms.
    void thePointerOverThePlotMovesTheCursorAndTheWheelZooms()
    {
        Window window;
        window.resize(900, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        ValueChart& chart = window.chart();
        chart.showTimes(0, 600'000);
        chart.allowNavigation(0, 600'000);
        const QPoint middle = chart.mapTo(&window, chart.rect().center());
        QTest::mouseMove(window.windowHandle(), middle);
        QVERIFY(chart.cursorTime().has_value());

        const QPointF at(middle);
        QWheelEvent wheel(at, window.mapToGlobal(at), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QGuiApplication::sendEvent(window.windowHandle(), &wheel);
        QVERIFY(chart.timeTo() - chart.timeFrom() < 600'000);
    }

    void aSwitchedOffValueLeavesItsLane()
    {
        ValueChart chart;
        chart.resize(800, 600);
        QCustomPlot& plot = plotOf(chart);
        plot.replot();
        QCOMPARE(plot.plotLayout()->rowCount(), int(LiveValueCount));
        chart.setValueShown(LiveValue::Lambda, false);
        QCOMPARE(plot.plotLayout()->rowCount(), int(LiveValueCount) - 1);
        QVERIFY(!chart.valueShown(LiveValue::Lambda));
        chart.setValueShown(LiveValue::Lambda, true);
        QCOMPARE(plot.plotLayout()->rowCount(), int(LiveValueCount));
    }

    void savesThePlotAsShown()
    {
        QTemporaryDir folder;
        Window window;
        window.resize(900, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString path = folder.filePath(QStringLiteral("grafico.png"));
        QVERIFY(window.saveImage(path));
        QCOMPARE(QImage(path).size(), window.chart().size());

        BoxDriver boxes;
        QVERIFY(!window.saveImage(folder.path()));
        QCOMPARE(boxes.seen.size(), 1);
        QVERIFY(boxes.seen[0].text.startsWith(QStringLiteral("Erro ao salvar a imagem")));
    }

    // A picture saved over another on a full disk: the old one stays whole, no piece of the new
    // one is left beside it, and the message names the system's reason.
    void aFullDiskKeepsTheOldPicture()
    {
        QTemporaryDir folder;
        Window window;
        window.resize(900, 500);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString path = folder.filePath(QStringLiteral("grafico.png"));
        const QByteArray old(2048, 'p');
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old), old.size());
        }
        BoxDriver boxes;
        {
            const FileSizeLimit full(4096); // far less than the picture
            QVERIFY(!window.saveImage(path));
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), old);
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{"grafico.png"});
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].caption, QStringLiteral("Falha"));
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Erro ao salvar a imagem \"%1\":\n%2")
                                         .arg(path, QString::fromLocal8Bit(std::strerror(EFBIG))));
    }
};

int main(int argc, char** argv)
{
    return runShellTest<ValueChartTest>(argc, argv);
}

#include "tst_value_chart.moc"
