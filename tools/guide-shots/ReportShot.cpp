/*
 * Provides the step that draws the customer's report into an image. The content is fetched when
 * the step acts, not when the walk is built, so it reflects the tool's state at that point; only
 * the vehicle record is replaced.
 */
#include "ReportShot.h"

#include "Pictures.h"

#include "FoundByClass.h"
#include "MainWindow.h"
#include "ProgrammingDialog.h"
#include "ReportTools.h"
#include "ToolWindows.h"

#include "ReportContent.h"
#include "ReportPage.h"

#include <QImage>
#include <QPainter>

using namespace std::chrono_literals;

namespace {

void saveReportPicture(ToolWindows& windows)
{
    ReportContent content = mainWindowTool<ReportTools>(windows.main()).content().value();
    content.vehicle = VehicleRecord{QStringLiteral("RST-4E56"), QStringLiteral("Gol 1.6 2012"),
                                    QStringLiteral("Oficina do Zé"),
                                    QStringLiteral("Kit instalado em 16/12. Voltar em 30 dias "
                                                   "para conferir a mistura.")};
    // A page as a screen shows it, 1.5 pixels a point.
    QImage page(QSize(893, 1263), QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the paper is painted first. The size is A4 in points
    // times 1.5: 595 gives 892.5, rounded up to 893, and 842 gives 1263.
    page.fill(Qt::white);
    QPainter painter(&page);
    drawReport(painter, content);
    painter.end();
    pictures::saveImage(page, QStringLiteral("relatorio"));
}

} // namespace

Tour::Step reportStep(ToolWindows& windows)
{
    return {"the customer's report",
            [&windows] {
                return !toolWindow<ProgrammingDialog>().isVisible() && !windows.main().busy();
            },
            [&windows] { saveReportPicture(windows); }, 300ms};
}
