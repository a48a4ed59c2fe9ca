/*
 * Turns the main window's settings into a one-page report, saved as a PDF or printed. Saving and
 * printing both start from content(), which adds the issue time and the chart picture to what the
 * main window gives; when that is nullopt they stop before any output. The menu handlers add the
 * file and printer dialogs around the same steps.
 */
#include "ReportTools.h"

#include "ChartTools.h"
#include "LiveValueFeed.h"
#include "MainWindow.h"

#include "AtomicFile.h"
#include "ReportPage.h"
#include "ReportPdf.h"

#include "GuardedConnect.h"
#include "MessageBox.h"

#include <QAction>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace {

// The painter ends with this function: its destructor finishes the page and closes the print job.
void drawOn(QPrinter& printer, const ReportContent& content)
{
    QPainter painter(&printer);
    drawReport(painter, content);
}

} // namespace

ReportTools::ReportTools(MainWindow& main, ChartTools& charts, const LiveValueFeed& feed)
    : main_(main), charts_(charts), feed_(feed),
      folder_(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
{
    using shell::connectHandler;
    connectHandler(main.menu().report, &QAction::triggered, this, &ReportTools::reportTriggered);
    connectHandler(main.menu().print, &QAction::triggered, this, &ReportTools::printTriggered);
}

std::optional<ReportContent> ReportTools::content()
{
    std::optional<ReportContent> content = main_.reportContent();
    // An empty value passes through untouched, so the chart is not drawn for a refused field.
    if (content) {
        content->issuedAt = feed_.now();
        content->chart = charts_.recentPicture(ReportChartSize);
    }
    return content;
}

bool ReportTools::saveReport(const QString& path)
{
    const std::optional<ReportContent> told = content();
    if (!told)
        return false;
    // The writer returns a reason on failure and nullopt on success, so entering this branch means
    // the report was not saved.
    if (const std::optional<QString> reason = writeFileAtomically(path, reportPdf(*told))) {
        shell::showMessage(QStringLiteral("Não foi possível salvar o relatório \"%1\": %2")
                               .arg(QDir::toNativeSeparators(path), *reason),
                           QStringLiteral("Erro!"));
        return false;
    }
    // Reached after a successful write alone, so a failed path does not become the next
    // suggestion. Saving /a/b/x.pdf leaves /a/b here.
    folder_ = QFileInfo(path).absolutePath();
    return true;
}

bool ReportTools::printReport(QPrinter& printer)
{
    const std::optional<ReportContent> told = content();
    if (!told)
        return false;
    drawOn(printer, *told);
    return true;
}

void ReportTools::reportTriggered()
{
    // On 5 March 2026 the suggestion is relatorio_2026-03-05.pdf in the last folder used. The name
    // takes the system's date, while the page takes feed_.now().
    const QString suggested = QDir(folder_).filePath(
        QStringLiteral("relatorio_%1.pdf").arg(QDate::currentDate().toString(Qt::ISODate)));
    QFileDialog dialog(&main_, QStringLiteral("Salvar relatório"), suggested,
                       QStringLiteral("Relatório em PDF (*.pdf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The return value is not needed: saveReport() has already shown its message when it fails.
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        saveReport(dialog.selectedFiles().front());
}

void ReportTools::printTriggered()
{
    // Asked before the printer is: a refused field prints nothing.
    const std::optional<ReportContent> told = content();
    if (!told)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    // The page keeps its own margins, wider than any printer's.
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Relatório de ajustes"));
    QPrintDialog dialog(&printer, &main_);
    dialog.setWindowTitle(QStringLiteral("Imprimir relatório"));
    // Prints the content taken before the dialog opened; it is not read again after the user
    // confirms.
    if (dialog.exec() == QDialog::Accepted)
        drawOn(printer, *told);
}
