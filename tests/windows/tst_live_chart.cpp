// The live chart against the simulator: it draws what the readout shows, and what the
// progress window reads during a learning procedure; it breaks its lines where the link was
// lost. And the replay of saved logs.

#include "ChartQuantities.h"
#include "ChartTools.h"
#include "LiveChartWindow.h"
#include "ModalScript.h"
#include "ProgrammingDriver.h"
#include "ProgressWindow.h"
#include "ReplayWindow.h"
#include "ValueChart.h"

#include "DeviceCommands.h"
#include "EngineModel.h"
#include "LiveDataMap.h"
#include "NumberText.h"
#include "ValueLogFormat.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// A replay reads its rows on a worker thread: how long to wait for it before calling it stuck,
// never how fast it must be.
constexpr int WorkerDeadline = 60'000;

qint64 wallMsecs(std::chrono::milliseconds t)
{
    return WindowsTest::WallEpoch.addMSecs(t.count()).toMSecsSinceEpoch();
}

QString shown(LiveValue value, double number)
{
    return shownFixed(number, chartQuantity(value).decimals);
}

// A log of reads at 67 every 500 ms from start, count of them, with no reads between the
// half and a minute later.
QString writeLog(const QString& path, int count, const QStringList& badRows = {},
                 ValueLogForm form = ValueLogForm::PointDecimals)
{
    const QDateTime start = WindowsTest::WallEpoch;
    QStringList lines{valueLogHeader(form)};
    for (int i = 0; i < count; ++i) {
        const qint64 at = 500 * i + (i >= count / 2 ? 60'000 : 0);
        const auto bytes = sim::engineBytesAt(std::chrono::milliseconds(at), 1);
        LiveWindowBytes window;
        std::copy_n(bytes.begin(), window.size(), window.begin());
        lines << valueLogRow({start.addMSecs(at), LiveWindow::At67, window, 1}, start, form);
        if (i == 1)
            lines << badRows;
    }
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write((lines.join(u'\n') + u'\n').toUtf8());
    return path;
}

} // namespace

Q_DECLARE_METATYPE(ValueLogForm)

class LiveChartTest : public ProgrammingDriver {
    Q_OBJECT

    QTemporaryDir folder;
    qint64 reads = 0;

    LiveChartWindow& chartWindow() { return windows->chartTools().chart(); }
    ValueChart& chart() { return chartWindow().chart(); }

    QStringList readoutFields()
    {
        return {main().atual_corr->text(),   main().atual_temp->text(), main().atual_map->text(),
                main().atual_lambda->text(), main().atual_rpm->text(),  main().atual_inj->text()};
    }

    // The newest point of each value, as the readout would show it, and its time.
    std::pair<QStringList, QList<qint64>> newestPoints()
    {
        QStringList values;
        QList<qint64> times;
        for (const LiveValue value : AllLiveValues) {
            const QList<QList<QPointF>> lines = chart().drawnLines(value);
            if (lines.isEmpty())
                return {};
            values << shown(value, lines.last().last().y());
            times << qint64(lines.last().last().x());
        }
        return {values, times};
    }

    // Device time moved to t, then until a live read has been made at it.
    void readAt(std::chrono::milliseconds t)
    {
        clock.set(t);
        const qint64 before = reads;
        QVERIFY(windows->tickReadout());
        QVERIFY(reads > before);
    }

    void openChart()
    {
        mainWindow().menu().chart->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(&chartWindow()));
    }

private Q_SLOTS:
    void init()
    {
        clock.set(5s);
        setUpWindows();
        reads = 0;
        connect(&windows->feed(), &LiveValueFeed::readArrived, this, [this] { ++reads; });
    }

    void cleanup() { tearDownWindows(); }

    void drawsWhatTheReadoutShows_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("C") << QLocale::c();
        QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil);
    }

    // The read-out in the fields' decimal separator, as the readout.
    void drawsWhatTheReadoutShows()
    {
        QFETCH(QLocale, locale);
        QLocale::setDefault(locale);
        const auto restore = qScopeGuard([] { QLocale::setDefault(QLocale::system()); });
        windows->connectAndRead();
        openChart();
        const std::size_t framesBefore = windows->framesSent();
        for (const auto t : {6s, 180s, 600s}) {
            readAt(t);
            const auto [values, times] = newestPoints();
            QCOMPARE(values, readoutFields());
            QCOMPARE(times, QList<qint64>(LiveValueCount, wallMsecs(t)));
            // The time axis ends at the first step at or after the read.
            const qint64 step = std::chrono::milliseconds(LiveChartWindow::ScrollStep).count();
            QVERIFY(chart().timeTo() >= wallMsecs(t) && chart().timeTo() < wallMsecs(t) + step);
            QCOMPARE(chart().timeTo() % step, 0);
            QCOMPARE(chart().timeFrom(), chart().timeTo() - 600'000);
        }

        // The cursor reads out the values at its time.
        chart().placeCursor(wallMsecs(600s));
        const QStringList fields = readoutFields();
        QCOMPARE(fields[2].contains(locale.decimalPoint()), true);
        QCOMPARE(chartWindow().cursorText(),
                 QDateTime::fromMSecsSinceEpoch(wallMsecs(600s)).toString(u"HH:mm:ss") +
                     QStringLiteral(" — Correção %1 % · Temperatura %2 °C · MAP %3 V · "
                                    "Lambda %4 mV · RPM %5 RPM · Injeção %6 ms")
                         .arg(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]));

        // Paused, it keeps what it drew; resumed, it draws what came meanwhile.
        chartWindow().pauseButton().click();
        readAt(620s);
        QCOMPARE(newestPoints().second.last(), wallMsecs(600s));
        chartWindow().pauseButton().click();
        QCOMPARE(newestPoints().second.last(), wallMsecs(620s));
        QCOMPARE(newestPoints().first, readoutFields());

        // A value switched off leaves the chart, and comes back.
        chartWindow().valueSwitch(LiveValue::Lambda).click();
        QVERIFY(!chart().valueShown(LiveValue::Lambda));
        QVERIFY(chart().valueShown(LiveValue::Map));
        chartWindow().valueSwitch(LiveValue::Lambda).click();
        QVERIFY(chart().valueShown(LiveValue::Lambda));

        // Only the readout talked to the device.
        const QStringList frames = framesReceived(windows->device, framesBefore);
        QVERIFY(std::all_of(frames.begin(), frames.end(), [](const QString& frame) {
            return frame.startsWith(QStringLiteral("f30000430a"));
        }));
    }

    // The link lost and back within the time of two reads: still a break, no line across.
    void aLostLinkBreaksTheLines()
    {
        windows->connectAndRead();
        openChart();
        readAt(5500ms);
        readAt(6s);
        {
            BoxDriver boxes;
            device().setFault({sim::Fault::Kind::Silent});
            QVERIFY(windows->tickReadout());
            QVERIFY(!boxes.seen.empty());
        }
        device().setFault({});
        clock.set(6500ms);
        {
            BoxDriver boxes;
            main().ler->click();
        }
        readAt(7s);

        for (const LiveValue value : AllLiveValues) {
            const QList<QList<QPointF>> lines = chart().drawnLines(value);
            QCOMPARE(lines.size(), 2);
            QCOMPARE(qint64(lines[0].last().x()), wallMsecs(6s));
            const bool readByLer = value != LiveValue::Rpm && value != LiveValue::Injection;
            QCOMPARE(qint64(lines[1].first().x()), wallMsecs(readByLer ? 6500ms : 7s));
        }
        chart().placeCursor(wallMsecs(6200ms));
        QVERIFY(chartWindow().cursorText().endsWith(QStringLiteral("sem valores")));
    }

    // The progress window's reads at 72 are in the chart; the engine speed is not, and its
    // line does not bridge the procedure.
    void aLearningProcedureFeedsTheChart()
    {
        clock.set(60s);
        windows->connectAndRead();
        openChart();
        BoxDriver boxes(BoxDriver::press(QMessageBox::Yes));
        QStringList progressFields;
        const ModalScript script({
            {[this] { return dialogOpen(); }, [this] { pickAndConfirm(LearnMap); }},
            {[this] { return progressWindow().isVisible(); }, [this] { clock.set(70s); }},
            windows->pollTick([&, this] {
                const ProgressWindowWidgets& ui = progressForm();
                QVERIFY(ui.atual_temp->text() != QStringLiteral("0"));
                QVERIFY(!ui.mensagem2->isHidden());
                progressFields = {ui.atual_temp->text(), ui.atual_map->text(),
                                  ui.atual_lambda->text()};
                clock.set(90s);
            }),
            windows->pollTick(), // the procedure has ended
        });
        main().prog->click();
        QVERIFY(script.finished());

        const auto& samples = chartWindow().history().samples();
        const auto during = std::find_if(samples.begin(), samples.end(), [](const auto& sample) {
            return sample.msecs == wallMsecs(70s);
        });
        QVERIFY(during != samples.end());
        QCOMPARE((QStringList{shown(LiveValue::Temperature, *during->values[1]),
                              shown(LiveValue::Map, *during->values[2]),
                              shown(LiveValue::Lambda, *during->values[3])}),
                 progressFields);
        QVERIFY(!during->values[std::size_t(LiveValue::Rpm)]);
        for (const QList<QPointF>& line : chart().drawnLines(LiveValue::Rpm))
            QVERIFY(line.first().x() >= wallMsecs(90s) || line.last().x() <= wallMsecs(60s));
    }

    void replaysASavedLog_data()
    {
        QTest::addColumn<QStringList>("badRows");
        QTest::addColumn<ValueLogForm>("form");
        const QStringList bad{QStringLiteral("x"), QStringLiteral("1,2,3"),
                              QStringLiteral("2026-12-16T14:00:00.000-03:00,0,67,a,,,,,,,00")};
        QTest::newRow("good") << QStringList{} << ValueLogForm::PointDecimals;
        QTest::newRow("three bad rows") << bad << ValueLogForm::PointDecimals;
        // Recorded where the decimal separator is a comma, replayed in any locale.
        QTest::newRow("semicolons") << QStringList{} << ValueLogForm::CommaDecimals;
        QTest::newRow("semicolons, three bad rows") << bad << ValueLogForm::CommaDecimals;
    }

    void replaysASavedLog()
    {
        QFETCH(QStringList, badRows);
        QFETCH(ValueLogForm, form);
        const QString path =
            writeLog(folder.filePath(QStringLiteral("replay.csv")), 400, badRows, form);
        BoxDriver boxes;
        ReplayWindow* replay = windows->chartTools().openReplay(path);
        QVERIFY(replay != nullptr);
        QVERIFY(replay->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(replay->loaded(), WorkerDeadline);
        QVERIFY(boxes.seen.isEmpty());
        QCOMPARE(replay->rows().size(), 400u);
        QVERIFY(replay->findChild<QLabel*>(QStringLiteral("rows"))
                    ->text()
                    .contains(badRows.isEmpty()
                                  ? QStringLiteral("400 linhas")
                                  : QStringLiteral("400 linhas, 3 com erro ignoradas")));

        // The whole recording; the minute without reads breaks every line.
        ValueChart& chart = replay->chart();
        const qint64 first = wallMsecs(0ms);
        const qint64 last = wallMsecs(399 * 500ms + 60s);
        QCOMPARE(chart.timeFrom(), first);
        QCOMPARE(chart.timeTo(), last);
        QCOMPARE(chart.drawnLines(LiveValue::Rpm).size(), 2);

        // Zoomed in around the pointer, panned, held within the recording.
        const QPoint middle = chart.rect().center();
        QWheelEvent wheel(middle, chart.mapToGlobal(middle), {}, {0, 120}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&chart, &wheel);
        const qint64 span = chart.timeTo() - chart.timeFrom();
        QVERIFY(span < last - first);
        QVERIFY(chart.timeFrom() > first && chart.timeTo() < last);
        QTest::mousePress(&chart, Qt::LeftButton, {}, middle);
        QTest::mouseMove(&chart, middle + QPoint(2000, 0));
        QTest::mouseRelease(&chart, Qt::LeftButton, {}, middle + QPoint(2000, 0));
        QCOMPARE(chart.timeFrom(), first);
        QCOMPARE(chart.timeTo() - chart.timeFrom(), span);
        replay->findChild<QPushButton*>(QStringLiteral("whole"))->click();
        QCOMPARE(chart.timeTo() - chart.timeFrom(), last - first);
        replay->close();
    }

    // As from the command line: a log by its name, anything else as a settings file.
    void opensAFileByItsName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("replays");
        QTest::addColumn<QString>("boxCaption");
        QTest::newRow("a log") << "valores.CSV" << 1 << "";
        QTest::newRow("a settings file") << "Gol.zelvo" << 0 << "Erro!"; // a log's rows in it
    }

    void opensAFileByItsName()
    {
        QFETCH(QString, name);
        QFETCH(int, replays);
        QFETCH(QString, boxCaption);
        const QString path = writeLog(folder.filePath(name), 10);
        BoxDriver boxes;
        windows->openFile(path);
        QCOMPARE(windows->chartTools().replays().size(), replays);
        QCOMPARE(boxes.seen.value(0).caption, boxCaption);
        for (ReplayWindow* replay : windows->chartTools().replays())
            replay->close();
    }

    // Cancelar while the rows are read closes the window and says nothing.
    void cancelClosesTheReplay()
    {
        BoxDriver boxes;
        ReplayWindow* replay = windows->chartTools().openReplay(
            writeLog(folder.filePath(QStringLiteral("long.csv")), 4000));
        QVERIFY(replay != nullptr);
        replay->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
        QVERIFY(!replay->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(windows->chartTools().replays().isEmpty(), WorkerDeadline);
        QVERIFY(boxes.seen.isEmpty());
    }

    void refusesWhatIsNoLog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("problem");
        QTest::newRow("not a log") << "notes.csv"
                                   << "\"%1\" não é um registro de valores do Zelvo.";
        QTest::newRow("fifo") << "fifo"
                              << "\"%1\" não é um arquivo comum.";
        QTest::newRow("folder") << "."
                                << "\"%1\" não é um arquivo comum.";
        QTest::newRow("over 100 MiB")
            << "huge.csv"
            << "\"%1\" tem mais de 100 MiB: não é um registro de valores.";
        QTest::newRow("missing") << "missing.csv"
                                 << "\"%1\" não foi encontrado.";
    }

    void refusesWhatIsNoLog()
    {
        QFETCH(QString, name);
        QFETCH(QString, problem);
        const QString path = folder.filePath(name);
        if (name == QStringLiteral("notes.csv")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("data,hora\n1,2\n");
        } else if (name == QStringLiteral("fifo")) {
            QFile::remove(path);
            QCOMPARE(mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        } else if (name == QStringLiteral("huge.csv")) {
            writeLog(path, 4);
            QFile file(path);
            QVERIFY(file.resize(100 * 1024 * 1024 + 1)); // sparse: no disk used
        }
        BoxDriver boxes;
        QCOMPARE(windows->chartTools().openReplay(path), nullptr);
        QCOMPARE(describeBoxes(boxes.seen),
                 QStringList{QStringLiteral("Abrir registro: %1 [OK]").arg(problem.arg(path))});
        QVERIFY(windows->chartTools().replays().isEmpty());
    }
};

int main(int argc, char** argv)
{
    return runShellTest<LiveChartTest>(argc, argv);
}

#include "tst_live_chart.moc"
