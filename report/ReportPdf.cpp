/*
 * Renders the report into a PDF held in memory, by giving drawReport a painter that works on a PDF
 * writer.
 */
#include "ReportPdf.h"

#include "ReportContent.h"
#include "ReportPage.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

QByteArray reportPdf(const ReportContent& content)
{
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // Painter and writer end with this block, which completes the PDF in the buffer before it
        // is returned.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF());
        writer.setTitle(QStringLiteral("Relatório de ajustes"));
        writer.setCreator(QStringLiteral("Zelvo Programável"));
        QPainter painter(&writer);
        drawReport(painter, content);
    }
    return pdf;
}
