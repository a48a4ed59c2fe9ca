/*
 * Draws the whole report on a single page through a QPainter. drawReport scales the painter to the
 * page's own units and calls the parts from top to bottom; a PageWriter shared by them keeps the
 * height reached, so the order of the calls is the order on the page. Text is drawn by
 * PageWriter::lines, which wraps it, limits its lines and shortens what does not fit. The chart
 * comes last because it is sized to the height that is left.
 */
#include "ReportPage.h"

#include "ReportContent.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace {

// The page is laid out in tenths of a point, so that fonts are sized in whole pixels of it and
// their hinting, at that size, moves nothing that can be seen.
constexpr qreal PageWidth = ReportPageSize.width() * 10;
constexpr qreal PageHeight = ReportPageSize.height() * 10;
// 15 mm are about 42.5 points, so 425 tenths.
constexpr qreal Margin = 425; // 15 mm
constexpr qreal ContentWidth = PageWidth - 2 * Margin;
constexpr qreal Bottom = PageHeight - Margin;
constexpr qreal ColumnGap = 200;
constexpr qreal ColumnWidth = (ContentWidth - ColumnGap) / 2;
constexpr qreal LabelWidth = 900; // the vehicle's and the module's labels

// How many lines each part of the vehicle record may take; longer texts end in an ellipsis.
constexpr int ModelLines = 2;
constexpr int CustomerLines = 2;
constexpr int NotesLines = 8;

// Used by the marked rows and by the legend that explains them, so both show the same sign.
const QString Mark = QStringLiteral("*");

QFont reportFont(int points, bool bold = false)
{
    QFont font;
    // The windows' Arial, or Liberation Sans, its metric twin, which the package brings; DejaVu
    // Sans where neither is.
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    // In pixels, not points, so that the device's resolution does not scale the text a second
    // time: 9 points become 90 units, which the painter's scale brings to size.
    font.setPixelSize(points * 10);
    font.setBold(bold);
    return font;
}

// A typed text as lines: its line breaks kept, any other control character drawn as a blank.
QString printable(const QString& text)
{
    QString shown = text;
    // Must come before the loop, which turns a lone \r into a break too: a \r\n left whole would
    // give two line breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& c : shown) {
        if (c == u'\n' || c == u'\r')
            c = QChar::LineSeparator;
        else if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            c = u' ';
    }
    return shown;
}

// A wrapped line still carries the blank or line separator it ended at. Left in, it would be
// drawn, and would push right-aligned text away from its edge.
QString withoutTrailingBreaks(QString line)
{
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line;
}

// Writes text down the page, with y_ as the top of what comes next. lines() and values() draw
// where they are told and leave y_ alone, so that texts can stand side by side; line(), section(),
// labelled() and twoColumns() move it past what they drew. The painter is borrowed and must be
// active and outlive the writer.
class PageWriter {
public:
    explicit PageWriter(QPainter& painter) : painter_(painter) {}

    qreal y() const { return y_; }
    void moveDown(qreal by) { y_ += by; }

    // text wrapped into width at x, at most maxLines lines from top, the last one ending in an
    // ellipsis when more would follow; the height taken.
    qreal lines(const QString& text, const QFont& font, qreal x, qreal top, qreal width,
                int maxLines, Qt::Alignment align = Qt::AlignLeft)
    {
        // Measured for the painter's device, as the layout below is, so that widths and line
        // heights agree with what is drawn.
        const QFontMetricsF metrics(font, painter_.device());
        QTextLayout layout(printable(text), font, painter_.device());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        const QString& all = layout.text();
        QStringList shown;
        int lastStart = 0;
        int end = 0;
        layout.beginLayout();
        // Ends at maxLines or when the text is used up. maxLines must be at least 1, since the
        // shortening below replaces the last line shown.
        while (shown.size() < maxLines) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            lastStart = line.textStart();
            end = line.textStart() + line.textLength();
            shown << all.mid(lastStart, line.textLength());
        }
        layout.endLayout();
        // Only blanks and breaks left over do not count as more text.
        if (!all.mid(end).trimmed().isEmpty()) {
            // The last line is built again from its own start with all that follows, its breaks
            // turned into blanks. The ellipsis is added by hand because the joined text may fit:
            // "A", a break and "B" limited to one line become "A B…", which elidedText returns
            // unchanged.
            QString rest = all.mid(lastStart);
            rest.replace(QChar::LineSeparator, u' ');
            shown.back() =
                metrics.elidedText(rest.simplified() + QChar(u'…'), Qt::ElideRight, width);
        }
        painter_.setFont(font);
        qreal lineTop = top;
        for (const QString& line : std::as_const(shown)) {
            const QString drawn = withoutTrailingBreaks(line);
            const qreal left =
                align & Qt::AlignRight ? x + width - metrics.horizontalAdvance(drawn) : x;
            // drawText takes the baseline, so the ascent is added to the line's top.
            painter_.drawText(QPointF(left, lineTop + metrics.ascent()), drawn);
            lineTop += metrics.lineSpacing();
        }
        // An empty text still takes the height of one line.
        return std::max<qreal>(shown.size(), 1) * metrics.lineSpacing();
    }

    // One line across the page, moving down.
    void line(const QString& text, const QFont& font)
    {
        y_ += lines(text, font, Margin, y_, ContentWidth, 1);
    }

    void section(const QString& title)
    {
        y_ += 110;
        line(title, reportFont(11, true));
        painter_.setPen(QPen(Qt::black, 5));
        // The rule lies 15 units below the title, which leaves 45 of the next 60 between it and
        // the content.
        painter_.drawLine(QPointF(Margin, y_ + 15), QPointF(Margin + ContentWidth, y_ + 15));
        y_ += 60;
    }

    // A label and its text beside it, which may take several lines.
    void labelled(const QString& label, const QString& text, int maxLines)
    {
        const QFont font = reportFont(9);
        // The label's height is ignored: it is one line, and the text beside it takes at least as
        // much.
        lines(label, reportFont(9, true), Margin, y_, LabelWidth - 50, 1);
        y_ += lines(text, font, Margin + LabelWidth, y_, ContentWidth - LabelWidth, maxLines) + 20;
    }

    // Rows of values in a column at x: name, value, unit where the rows have units, and the
    // mark; the height taken.
    qreal values(const std::vector<ReportValue>& rows, qreal x, qreal top, bool units)
    {
        const QFont font = reportFont(9);
        constexpr qreal NameWidth = 1250;
        constexpr qreal MarkWidth = 100;
        constexpr qreal NumberWidth = 450;
        // What the other parts leave of the column; the last 100 are two gaps of 50, before the
        // unit and before the mark.
        constexpr qreal UnitWidth = ColumnWidth - NameWidth - NumberWidth - MarkWidth - 100;
        qreal rowTop = top;
        for (const ReportValue& row : rows) {
            lines(row.name, font, x, rowTop, NameWidth - 50, 1);
            if (units) {
                lines(row.value, font, x + NameWidth, rowTop, NumberWidth, 1, Qt::AlignRight);
                lines(row.unit, font, x + NameWidth + NumberWidth + 50, rowTop, UnitWidth, 1);
            } else {
                lines(row.value, font, x + NameWidth, rowTop,
                      ColumnWidth - NameWidth - MarkWidth - 50, 1);
            }
            if (row.differs)
                lines(Mark, reportFont(9, true), x + ColumnWidth - MarkWidth, rowTop, MarkWidth, 1);
            // Each cell is a single line, so rows have a fixed height and those of the two columns
            // stay level.
            rowTop += QFontMetricsF(font, painter_.device()).lineSpacing() + 20;
        }
        return rowTop - top;
    }

    // rows in two columns, the left one taking the odd one out.
    void twoColumns(const std::vector<ReportValue>& left, const std::vector<ReportValue>& right,
                    bool units)
    {
        // Both columns start at the same y_, which moves only afterwards, by the taller of the
        // two.
        const qreal height = std::max(values(left, Margin, y_, units),
                                      values(right, Margin + ColumnWidth + ColumnGap, y_, units));
        y_ += height;
    }

private:
    QPainter& painter_;
    qreal y_ = Margin;
};

// The sentence under the values. A marked setting or switch decides first, whatever
// comparedWithModule says; without marks, the values are called stored in the module only if they
// were compared with it.
QString legend(const ReportContent& content)
{
    const auto differs = [](const ReportValue& v) { return v.differs; };
    if (std::ranges::any_of(content.settings, differs) ||
        std::ranges::any_of(content.switches, differs))
        return Mark + QStringLiteral(" Alterado na tela e ainda não gravado no módulo.");
    if (content.comparedWithModule)
        return QStringLiteral("Todos os valores acima estão gravados no módulo.");
    return QStringLiteral("Valores não comparados com os do módulo.");
}

void drawVehicle(PageWriter& page, const VehicleRecord& vehicle)
{
    page.section(QStringLiteral("Veículo"));
    // The texts are references into vehicle, so nothing is copied. A part that is blank gets no
    // row at all.
    const struct {
        const char* label;
        const QString& text;
        int maxLines;
    } parts[] = {
        {"Placa", vehicle.plate, 1},
        {"Modelo", vehicle.model, ModelLines},
        {"Cliente", vehicle.customer, CustomerLines},
        {"Observações", vehicle.notes, NotesLines},
    };
    for (const auto& part : parts) {
        if (!part.text.trimmed().isEmpty())
            page.labelled(QString::fromUtf8(part.label), part.text, part.maxLines);
    }
}

void drawModule(PageWriter& page, const ReportContent& content)
{
    page.section(QStringLiteral("Módulo"));
    page.labelled(QStringLiteral("Porta"),
                  content.port.isEmpty() ? QStringLiteral("não conectado") : content.port, 1);
    page.labelled(QStringLiteral("Versão"),
                  content.firmware.isEmpty() ? QStringLiteral("desconhecida") : content.firmware,
                  1);
    if (!content.origin.isEmpty())
        page.labelled(QStringLiteral("Origem"), content.origin, 2);
}

void drawFunctions(PageWriter& page, const ReportContent& content)
{
    page.section(QStringLiteral("Funções e programação"));
    // A copy, since rows are added that content must not gain.
    std::vector<ReportValue> programmed = content.learnt;
    if (programmed.empty())
        programmed.push_back(
            {QStringLiteral("Programação aprendida"), QStringLiteral("não lida"), {}, false});
    if (content.mixture)
        programmed.push_back({QStringLiteral("Correção da mistura"), *content.mixture, {}, false});
    page.twoColumns(content.switches, programmed, false);
}

void drawChart(QPainter& painter, PageWriter& page, const QImage& chart)
{
    page.section(QStringLiteral("Valores instantâneos dos últimos minutos"));
    // The largest size that fits both the width and the height left, in proportion: a 2000 by 1000
    // chart with 5000 by 2000 free becomes 4000 by 2000.
    QSizeF size = QSizeF(chart.size()).scaled(ContentWidth, Bottom - page.y(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(QPointF(Margin, page.y()), size), chart);
    page.moveDown(size.height());
}

} // namespace

// Needs an active painter, whose device gives the size to fill. The painter's scale, pen, font and
// hints are put back at the end.
void drawReport(QPainter& painter, const ReportContent& content)
{
    const QPaintDevice& device = *painter.device();
    // The smaller ratio, so that the whole page fits: a device 3 times as wide and 4 times as high
    // as the page is drawn at 3.
    const qreal scale = std::min(device.width() / PageWidth, device.height() / PageHeight);
    painter.save();
    painter.scale(scale, scale);
    painter.setPen(Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);

    PageWriter page(painter);
    page.line(QStringLiteral("Zelvo Programável · Relatório de ajustes"), reportFont(16, true));
    page.moveDown(40);
    page.line(QStringLiteral("Emitido em %1")
                  .arg(content.issuedAt.toString(QStringLiteral("dd/MM/yyyy 'às' HH:mm"))),
              reportFont(9));
    if (content.vehicle && !content.vehicle->isEmpty())
        drawVehicle(page, *content.vehicle);
    drawModule(page, content);

    page.section(QStringLiteral("Ajustes"));
    // Rounded up: 7 settings split into 4 and 3, 8 into 4 and 4.
    const auto half = content.settings.begin() + (content.settings.size() + 1) / 2;
    page.twoColumns({content.settings.begin(), half}, {half, content.settings.end()}, true);
    drawFunctions(page, content);
    page.moveDown(60);
    painter.setPen(Qt::black);
    page.line(legend(content), reportFont(8));

    if (!content.chart.isNull())
        drawChart(painter, page, content.chart);
    painter.restore();
}
