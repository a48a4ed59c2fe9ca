// The report's page as drawn: what it tells and on which line, its marks and legend, everything
// in black, the longest vehicle record within the page, and what it tells of a settings file.

#include "RecordedPage.h"

#include "FileReport.h"
#include "ReportContent.h"
#include "ReportPage.h"

#include <QPainter>
#include <QTest>
#include <QTimeZone>

namespace {

// A fixed offset of three hours behind UTC, so the date and time expected on the page do not
// depend on the zone of the machine.
const QDateTime Issued(QDate(2026, 12, 16), QTime(14, 5), QTimeZone(-3 * 3600));

// A report with every part filled in, which the tests then change. The first setting and the last
// switch are the two that differ; legendSaysWhatTheMarksMean relies on these places.
ReportContent sample()
{
    ReportContent content;
    content.vehicle = VehicleRecord{"ABC-1D23", "Gol 1.6 2012", "Ana Souza", "Sensor MAP trocado."};
    content.issuedAt = Issued;
    content.port = "ttyUSB0";
    content.firmware = "2.7";
    content.comparedWithModule = true;
    content.settings = {{"Tempo Injec.", "1200", "ms", true},
                        {"RPM Lenta", "900", "RPM", false},
                        {"Correção Máx.", "37,5", "%", false}};
    content.switches = {{"Aquecimendo do motor", "ligado", {}, false},
                        {"Aceleração Rápida", "desligado", {}, true}};
    content.learnt = {{"MAP Progr.", "programado", {}, false},
                      {"Sonda/Lenta Progr.", "não programado", {}, false}};
    content.mixture = "12,5 %";
    content.chart = QImage(ReportChartSize * 2, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    content.chart.fill(Qt::white);
    return content;
}

void draw(RecordedPage& page, const ReportContent& content)
{
    // The painter ends the drawing as it goes out of scope, so the page is complete when this
    // returns.
    QPainter painter(&page);
    drawReport(painter, content);
}

// The words on the line of text.
QStringList lineOf(const RecordedPage& page, const QString& text)
{
    // The text must match a whole run. Its middle height then picks the line, clear of the lines
    // above and below. A text that is absent comes back as a word of the list, so that the failed
    // comparison names it.
    const RecordedPage::Text* found = page.find(text);
    return found ? page.lineAt(found->rect.center().y()) : QStringList{"missing: " + text};
}

// The page within its 15 mm margins, in points, with a hair for rounding.
const QRectF Content = QRectF(0, 0, 595.276, 841.89).adjusted(42, 42, -42, -42);

} // namespace

class ReportPageTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tellsEveryPartOnItsLine()
    {
        RecordedPage page;
        draw(page, sample());
        QVERIFY(page.textsOnly().contains("Emitido em 16/12/2026 às 14:05"));
        QCOMPARE(lineOf(page, "Placa"), (QStringList{"Placa", "ABC-1D23"}));
        QCOMPARE(lineOf(page, "Modelo"), (QStringList{"Modelo", "Gol 1.6 2012"}));
        QCOMPARE(lineOf(page, "Cliente"), (QStringList{"Cliente", "Ana Souza"}));
        QCOMPARE(lineOf(page, "Observações"), (QStringList{"Observações", "Sensor MAP trocado."}));
        QCOMPARE(lineOf(page, "Porta"), (QStringList{"Porta", "ttyUSB0"}));
        QCOMPARE(lineOf(page, "Versão"), (QStringList{"Versão", "2.7"}));
        // Two columns; the mark beside the value that differs, none beside the others.
        QCOMPARE(lineOf(page, "Tempo Injec."),
                 (QStringList{"Tempo Injec.", "1200", "ms", "*", "Correção Máx.", "37,5", "%"}));
        // The three settings run down the first column and on into the second: the third shares
        // the line of the first, and this one has no neighbour.
        QCOMPARE(lineOf(page, "RPM Lenta"), (QStringList{"RPM Lenta", "900", "RPM"}));
        // The switches stand on the left and the learnt bits on the right, row by row, so a line
        // reads across two lists.
        QCOMPARE(lineOf(page, "Aquecimendo do motor"),
                 (QStringList{"Aquecimendo do motor", "ligado", "MAP Progr.", "programado"}));
        QCOMPARE(lineOf(page, "Aceleração Rápida"),
                 (QStringList{"Aceleração Rápida", "desligado", "*", "Sonda/Lenta Progr.",
                              "não programado"}));
        QCOMPARE(lineOf(page, "Correção da mistura"),
                 (QStringList{"Correção da mistura", "12,5 %"}));
        QVERIFY(page.textsOnly().contains("* Alterado na tela e ainda não gravado no módulo."));
        // The chart is the one picture of the report.
        QCOMPARE(page.images.size(), 1);
        QVERIFY(Content.contains(page.images.front()));
    }

    // No colour tells anything: a black and white print reads the same.
    void drawsInBlackOnly()
    {
        RecordedPage page;
        draw(page, sample());
        // An empty page would pass the loop below without a single check; the same holds for the
        // strokes.
        QVERIFY(!page.texts.isEmpty());
        for (const RecordedPage::Text& text : std::as_const(page.texts))
            QVERIFY2(text.color == QColor(Qt::black), qPrintable(text.text));
        QVERIFY(!page.strokes.isEmpty());
        for (const QColor& stroke : std::as_const(page.strokes))
            QCOMPARE(stroke, QColor(Qt::black));
    }

    // Any difference calls for the legend of the mark, even when the values were not compared with
    // the module just now. Without one, the comparison decides between the other two texts.
    void legendSaysWhatTheMarksMean_data()
    {
        QTest::addColumn<bool>("settingDiffers");
        QTest::addColumn<bool>("switchDiffers");
        QTest::addColumn<bool>("compared");
        QTest::addColumn<QString>("legend");
        const QString marked = "* Alterado na tela e ainda não gravado no módulo.";
        QTest::newRow("a value differs") << true << false << true << marked;
        QTest::newRow("a switch differs, offline") << false << true << false << marked;
        QTest::newRow("as the module holds")
            << false << false << true << "Todos os valores acima estão gravados no módulo.";
        QTest::newRow("not compared")
            << false << false << false << "Valores não comparados com os do módulo.";
    }

    void legendSaysWhatTheMarksMean()
    {
        QFETCH(bool, settingDiffers);
        QFETCH(bool, switchDiffers);
        QFETCH(bool, compared);
        QFETCH(QString, legend);
        ReportContent content = sample();
        // These two are the sample's only marked values, so after this the page has no marks but
        // those the row asks for.
        content.settings.front().differs = settingDiffers;
        content.switches.back().differs = switchDiffers;
        content.comparedWithModule = compared;
        RecordedPage page;
        draw(page, content);
        QVERIFY2(page.textsOnly().contains(legend), qPrintable(page.textsOnly().join(" | ")));
        // Counts runs that are a lone star; the legend, which merely begins with one, is not among
        // them. The number is 0 or 1 in the rows above.
        QCOMPARE(page.textsOnly().count("*"), int(settingDiffers) + int(switchDiffers));
    }

    void longestRecordFitsThePage_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::newRow("one long word") << QString(VehicleNotesLimit, u'W');
        // The repeated text has six characters, as has the one of the next row, so dividing by 6
        // fills the notes to the limit and, as the division rounds down, never past it.
        QTest::newRow("a line break after each word")
            << QStringLiteral("linha\n").repeated(VehicleNotesLimit / 6);
        QTest::newRow("control characters")
            << QStringLiteral("a\tb\x01\r\n").repeated(VehicleNotesLimit / 6);
    }

    void longestRecordFitsThePage()
    {
        QFETCH(QString, notes);
        ReportContent content = sample();
        // W is among the widest letters, so a field at its limit in characters also takes about
        // the most width.
        content.vehicle =
            VehicleRecord{QString(VehiclePlateLimit, u'W'), QString(VehicleModelLimit, u'W'),
                          QString(VehicleCustomerLimit, u'W'), notes};
        // The sample's rows go first, so that the values on the page are those describeBlock()
        // makes of the block.
        content.settings.clear();
        content.switches.clear();
        content.learnt.clear();
        SettingsBytes block;
        // Each byte at its highest value, without regard to what a field would accept.
        block.fill(0xFF);
        describeBlock(block, u',', content);
        RecordedPage page;
        draw(page, content);
        for (const RecordedPage::Text& text : std::as_const(page.texts)) {
            // The whole height of the text counts, ascent and descent included, so a line that
            // only hangs over the margin fails too.
            QVERIFY2(Content.contains(text.rect), qPrintable(text.text));
            // The control characters of the third row must not reach the page as they are.
            QVERIFY2(!text.text.contains(QChar(1)) && !text.text.contains(u'\t'),
                     qPrintable(text.text));
        }
        // What did not fit is cut, and says so.
        QVERIFY(std::ranges::any_of(page.texts,
                                    [](const auto& text) { return text.text.endsWith(u'…'); }));
        // The chart still shows at a readable size, within the page.
        QCOMPARE(page.images.size(), 1);
        QVERIFY(Content.contains(page.images.front()));
        // 180 points are 2.5 inches, or 63.5 mm. The longest notes must not squeeze the chart
        // below that.
        QVERIFY2(page.images.front().height() > 180,
                 qPrintable(QString::number(page.images.front().height())));
        // A row that comes from the block is still there beside the longest record.
        QVERIFY(page.textsOnly().contains("Tempo Extra a 20ms"));
    }

    // Two ways of leaving out: vehicle, mixture and chart vanish with their headings, while port,
    // firmware and learnt bits keep their label and say that they are not known.
    void leavesOutWhatIsNotKnown()
    {
        ReportContent content = sample();
        // A record with all its fields empty counts as no vehicle at all.
        content.vehicle = VehicleRecord{};
        content.port.clear();
        content.firmware.clear();
        content.learnt.clear();
        content.mixture.reset();
        // A null image, for which no picture may be drawn, not even an empty frame.
        content.chart = {};
        RecordedPage page;
        draw(page, content);
        QVERIFY(!page.textsOnly().contains("Veículo"));
        QVERIFY(!page.textsOnly().contains("Correção da mistura"));
        QVERIFY(!page.textsOnly().contains("Valores instantâneos dos últimos minutos"));
        QCOMPARE(page.images.size(), 0);
        QCOMPARE(lineOf(page, "Porta"), (QStringList{"Porta", "não conectado"}));
        QCOMPARE(lineOf(page, "Versão"), (QStringList{"Versão", "desconhecida"}));
        // With no learnt bits to list, the heading itself becomes a label with its answer, on the
        // line of the first switch.
        QCOMPARE(
            lineOf(page, "Programação aprendida"),
            (QStringList{"Aquecimendo do motor", "ligado", "Programação aprendida", "não lida"}));
    }

    // A file's values as the window shows them once it is opened: the idle speed at factor 1,
    // the lambda's unit after the wide-band switch, the learnt bits and the mixture of its block.
    void fileReportTellsTheFileAsTheWindowShowsIt()
    {
        SettingsFileContent file;
        // Starts from zero so that what is not set below has a known value, such as the lambda's 0
        // V.
        file.settings.fill(0);
        // Three bits of one byte, two of them switches and one a learnt bit. The bits left at zero
        // must show as "desligado" and "não programado".
        file.settings[settings::FeatureByte] =
            feature::ColdEngine | feature::WideBand | feature::MapProgrammed;
        // Percentages are stored in 64ths: 8 / 64 is 12,5 %, the limit's 32 / 64 is 50 % and the
        // start mixture's 24 / 64 is 37,5 %.
        file.settings[settings::MixtureCorrection] = 8;
        file.settings[settings::CorrectionLimit] = 32;
        // The period takes two bytes, and this pair must read as 600 RPM.
        file.settings[settings::IdlePeriod] = 0x24;
        file.settings[settings::IdlePeriod + 1] = 0xF4;
        file.settings[settings::StartInjection] = 196;
        file.settings[settings::StartInjection + 1] = 4;
        file.settings[settings::StartMixture] = 24;
        file.firmware = "2.9";
        file.port = "ttyUSB1";
        // Has a second that the report's origin leaves out, and differs from Issued, so that
        // mixing up the two times shows.
        file.savedAt = QDateTime(QDate(2026, 12, 16), QTime(10, 22, 1), QTimeZone(-3 * 3600));
        // Only the plate is known; the report must still carry the record.
        file.vehicle = VehicleRecord{"XYZ9A87", {}, {}, {}};
        // The comma is the decimal sign, as the expected "37,5 %" shows.
        const ReportContent content = fileReport(file, "Gol.zelvo", Issued, u',');

        // One line a value, such as "RPM Lenta: 600 RPM", with a star at the end if it differs. A
        // switch has no unit, which leaves a space at the end for trimmed() to take off. The
        // arguments go in with a single call, so a % in a unit is not taken for a place to fill.
        const auto shown = [](const std::vector<ReportValue>& values) {
            QStringList lines;
            for (const ReportValue& v : values)
                lines << QStringLiteral("%1: %2 %3%4")
                             .arg(v.name, v.value, v.unit, v.differs ? "*" : "")
                             .trimmed();
            return lines;
        };
        const QStringList settings = shown(content.settings);
        // The number of rows is fixed here, the order by the first three, and single rows further
        // down by contains().
        QCOMPARE(settings.size(), 12);
        QCOMPARE(settings.mid(0, 3), (QStringList{"Tempo Injec.: 1000 ms", "RPM Lenta: 600 RPM",
                                                  "Mist. Inicial: 37,5 %"}));
        QVERIFY(settings.contains("Correção Máx.: 50 %"));
        QVERIFY(settings.contains("Valor Lambda: 0 V"));
        QCOMPARE(shown(content.switches),
                 (QStringList{"Aquecimendo do motor: ligado", "Aceleração Rápida: desligado",
                              "Lambda Lenta: desligado", "WideBand Sensor: ligado"}));
        // The learnt bits come from the same byte as the switches but are listed apart from them.
        QCOMPARE(shown(content.learnt),
                 (QStringList{"MAP Progr.: programado", "Sonda/Lenta Progr.: não programado"}));
        QCOMPARE(content.mixture, std::optional<QString>("12,5 %"));
        QCOMPARE(content.origin, "arquivo Gol.zelvo, salvo em 16/12/2026 às 10:22");
        QCOMPARE(content.port, "ttyUSB1");
        QCOMPARE(content.firmware, "2.9");
        QCOMPARE(content.vehicle->plate, "XYZ9A87");
        QCOMPARE(content.issuedAt, Issued);
        // A file is read without a module to hold it against, so the report may not claim that its
        // values are stored there.
        QVERIFY(!content.comparedWithModule);
    }
};

// Makes the application object before the tests run, which drawing text with fonts needs. The
// include after it brings in moc's code for the class; it has to follow the class, as this is no
// header that moc's code could include.
QTEST_MAIN(ReportPageTest)
#include "tst_report_page.moc"
