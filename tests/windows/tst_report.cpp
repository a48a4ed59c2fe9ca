// The customer's report from the main window: what it takes from the window and the model, the
// chart picture once there were live reads, Relatório… through its save dialog, Imprimir… on a
// printer, and a report that cannot be written.

#include "ModalScript.h"
#include "WindowsTest.h"

#include "ReportTools.h"

#include "NumberText.h"
#include "PdfText.h"
#include "ReportContent.h"
#include "ReportPage.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

// Each value as "name: value unit", a "*" after those that differ from the module's.
QStringList shown(const std::vector<ReportValue>& values)
{
    // The four places are filled in one pass, so a "%" that comes in as a unit is not taken for a
    // place marker. simplified() then closes the gap an empty unit leaves: "ligado" with no unit
    // and a difference gives "Aceleração Rápida: ligado *".
    QStringList lines;
    for (const ReportValue& v : values)
        lines << QStringLiteral("%1: %2 %3%4")
                     .arg(v.name, v.value, v.unit, v.differs ? QStringLiteral(" *") : QString())
                     .simplified();
    return lines;
}

} // namespace

// Each test gets fresh windows and an empty temporary directory from init(). The tests ask
// ReportTools for the content, or have it write a PDF and look at what came out.
class ReportTest : public WindowsTest {
    Q_OBJECT

    ReportTools& reports() { return windows->reportTools(); }

    // Connected and read, then Tempo Injec. and Aceleração Rápida changed and not written.
    void editAfterRead()
    {
        // The read comes first, since it fills the fields and would overwrite the edits, and since
        // the report's marks compare the window with what was read. click() toggles, and the
        // checks expect "ligado" afterwards, so the switch has to come from the module off.
        windows->connectAndRead();
        main().tempo_partida->setText("1200");
        main().acel_rapida_en->click();
    }

    // A failing check here returns from this helper alone, not from the test that called it, so
    // the calls stand last in their tests.
    void checkReportOfEdits(const QString& pdf)
    {
        QCOMPARE(pdf_text::pages(pdf), std::optional(1));
        const std::optional<QString> text = pdf_text::text(pdf);
        QVERIFY2(text, "pdftotext (poppler-utils) is missing: run scripts/deps.sh");
        QVERIFY2(pdf_text::hasLine(*text, {"Tempo Injec.", "1200", "ms", "*"}), qPrintable(*text));
        QVERIFY2(pdf_text::hasLine(*text, {"Aceleração Rápida", "ligado", "*"}), qPrintable(*text));
        QVERIFY2(pdf_text::hasLine(*text, {"Porta", windows->port()}), qPrintable(*text));
        QVERIFY2(text->contains("Emitido em 16/12/2026 às 14:01"), qPrintable(*text));
        QVERIFY2(text->contains("* Alterado na tela e ainda não gravado no módulo."),
                 qPrintable(*text));
        // The one picture is the chart, there because connecting and reading has left live values
        // in its history.
        QCOMPARE(pdf_text::images(pdf), std::optional(1));
    }

private Q_SLOTS:
    void init()
    {
        // The wall clock the report's date comes from: 14:01:30 on the test's day.
        clock.set(90s);
        files_.emplace();
        setUpWindows();
    }

    void cleanup()
    {
        // The windows go before the directory, in the reverse order of init(). Qt Test runs this
        // after a failed test too.
        tearDownWindows();
        files_.reset();
    }

    void tellsWhatTheWindowShows()
    {
        // Before any connection: the fields' first texts, nothing read, nothing to picture.
        const ReportContent before = reports().content().value();
        QCOMPARE(shown(before.settings).front(), "Tempo Injec.: 1000 ms");
        QVERIFY(before.port.isEmpty());
        QVERIFY(before.learnt.empty());
        QVERIFY(!before.mixture);
        QVERIFY(!before.comparedWithModule);
        QVERIFY(before.chart.isNull());

        editAfterRead();
        // One press takes the factor from 1, where Ler leaves it, to 2. The idle speed's line then
        // carries "(fator 2)" but no "*": rescaling what is shown does not change the setting, so
        // one marked line remains below.
        main().rpm_cal_button->click();
        const ReportContent content = reports().content().value();
        const QStringList settings = shown(content.settings);
        QCOMPARE(settings.size(), 12);
        QCOMPARE(settings.front(), "Tempo Injec.: 1200 ms *");
        QCOMPARE(settings[1],
                 QStringLiteral("RPM Lenta: %1 RPM (fator 2)").arg(main().rpm_adj->text()));
        QCOMPARE(settings.filter("*").size(), 1);
        QVERIFY(settings.contains(
            QStringLiteral("Correção Máx.: %1 %").arg(main().limite_corr->text())));
        const QStringList switches = shown(content.switches);
        QCOMPARE(switches.filter("*"), (QStringList{"Aceleração Rápida: ligado *"}));
        QCOMPARE(switches.size(), 4);
        const std::uint8_t learnt = device().settings()[settings::FeatureByte];
        QCOMPARE(shown(content.learnt),
                 (QStringList{"MAP Progr.: " + learntText(learnt & feature::MapProgrammed),
                              "Sonda/Lenta Progr.: " +
                                  learntText(learnt & feature::LambdaIdleProgrammed)}));
        QCOMPARE(content.mixture,
                 std::optional(mixtureText(device().settings()[settings::MixtureCorrection],
                                           userDecimalPoint())));
        QCOMPARE(content.port, windows->port());
        QCOMPARE(content.firmware, document().connection()->firmware);
        QVERIFY(content.comparedWithModule);
        QCOMPARE(content.issuedAt, WallEpoch.addSecs(90));
        // Ler's read of the live values is in the chart's history.
        QVERIFY(!content.chart.isNull());
        QCOMPARE(content.chart.size(), ReportChartSize * 2);
    }

    void relatorioSavesThePdf()
    {
        editAfterRead();
        const QString path = files_->filePath("relatorio.pdf");
        // The script has to exist before the trigger, because the modal dialog holds up trigger()
        // until it is closed. finished() then tells that the dialog did come up.
        const ModalScript pick({pickInFileDialog(path)});
        mainWindow().menu().report->trigger();
        QVERIFY(pick.finished());
        checkReportOfEdits(path);
    }

    void imprimirPrintsTheSamePage()
    {
        editAfterRead();
        // Imprimir… asks where to print first; cancelled, nothing is printed.
        const ModalScript cancel({{[] {
                                       // With no modal widget open the cast gets null and yields
                                       // null, so this is true only for an open print dialog.
                                       return qobject_cast<QPrintDialog*>(
                                                  QApplication::activeModalWidget()) != nullptr;
                                   },
                                   [] { QApplication::activeModalWidget()->close(); }}});
        QCOMPARE(mainWindow().menu().print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        mainWindow().menu().print->trigger();
        QVERIFY(cancel.finished());

        const QString path = files_->filePath("impresso.pdf");
        // A printer that writes a PDF needs neither a dialog nor a device, and lets the checks of
        // the saved report run on the printed page.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setFullPage(true);
        QVERIFY(reports().printReport(printer));
        checkReportOfEdits(path);
    }

    // Ctrl+P with the focus still in a field: its check answers first, and a refused text is
    // neither saved nor printed.
    void anUncheckedFieldIsCheckedFirst()
    {
        windows->connectAndRead();
        session().stopLiveReadout();
        // A widget gets the real keyboard focus only in an active window, so the window is
        // activated and waited for first.
        mainWindow().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow()));
        main().limite_corr->setFocus();
        QCOMPARE(mainWindow().focusWidget(), main().limite_corr);
        // setText() neither moves the focus nor finishes the edit, so 55 stays unchecked until
        // saveReport() asks. The field is then set to its limit, 50, and the save is still
        // refused, so the user sees the corrected value first.
        main().limite_corr->setText("55");
        BoxDriver boxes;
        QVERIFY(!reports().saveReport(files_->filePath("relatorio.pdf")));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen[0].text, QStringLiteral("Os valores devem estar entre 10 e 50!"));
        QCOMPARE(main().limite_corr->text(), QStringLiteral("50"));
        QVERIFY(!QFileInfo::exists(files_->filePath("relatorio.pdf")));
    }

    void aReportThatCannotBeWrittenIsSaid()
    {
        // The folder "falta" does not exist, which makes the write fail, and the last check shows
        // that it is not created on the way.
        const QString path = files_->filePath("falta/relatorio.pdf");
        BoxDriver boxes;
        QVERIFY(!reports().saveReport(path));
        QCOMPARE(boxes.seen.size(), 1);
        QCOMPARE(boxes.seen.front().caption, "Erro!");
        QVERIFY2(boxes.seen.front().text.startsWith(
                     QStringLiteral("Não foi possível salvar o relatório \"%1\": ").arg(path)),
                 qPrintable(boxes.seen.front().text));
        QVERIFY(!QFileInfo::exists(files_->filePath("falta")));
    }

private:
    // Optional so that init() can make a new directory for each test and cleanup() can delete it
    // with its files.
    std::optional<QTemporaryDir> files_;
};

int main(int argc, char** argv)
{
    return runShellTest<ReportTest>(argc, argv);
}
#include "tst_report.moc"
