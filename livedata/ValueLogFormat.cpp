/*
 * Writes live reads as CSV rows and turns such rows back into samples. Both directions share the
 * header, the column positions and the separators of the two forms, so a change to one side needs
 * the other. A reader first gets the form from the header line, then passes it along with each
 * row; a row is taken whole or not at all.
 */
#include "ValueLogFormat.h"

#include "NumberText.h"

#include <QList>

#include <cmath>

namespace {

const QString Header = QStringLiteral("hora,segundos,endereco,correcao_pct,temperatura_c,map_v,"
                                      "lambda_mv,rpm,injecao_ms,fator_rpm,bytes_hex");
constexpr ValueLogForm Forms[] = {ValueLogForm::PointDecimals, ValueLogForm::CommaDecimals};
constexpr int ColumnCount = 11;
constexpr int FirstValueColumn = 3;
// With six values the factor is column 9 and the bytes column 10, the last of 11. Another value
// shifts both, and needs Header and ColumnCount changed to match.
constexpr int FactorColumn = FirstValueColumn + int(LiveValueCount);
constexpr int BytesColumn = FactorColumn + 1;

QString isoTime(const QDateTime& time)
{
    // Qt writes no offset for local time; with it a log read elsewhere still places each row.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QChar columnSeparator(ValueLogForm form)
{
    return form == ValueLogForm::PointDecimals ? u',' : u';';
}

QChar decimalSeparator(ValueLogForm form)
{
    return form == ValueLogForm::PointDecimals ? u'.' : u',';
}

// A finite number: Qt also reads "inf" and "nan", which no read writes and no axis can hold.
// Any finite one is taken as read, even one that no module could report. A point in a log of
// commas is a row from the other form.
std::optional<double> parseNumber(QStringView text, ValueLogForm form)
{
    if (form == ValueLogForm::CommaDecimals && text.contains(u'.'))
        return std::nullopt;
    bool ok = false;
    const double value = text.toString().replace(u',', u'.').toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::optional<LoggedSample> parseRow(QStringView line, ValueLogForm form)
{
    // Empty fields are kept, so a row lacking some values still has 11. A row of the other form
    // splits into a different number and is refused.
    const QList<QStringView> fields = line.split(columnSeparator(form));
    if (fields.size() != ColumnCount)
        return std::nullopt;
    LoggedSample sample{QDateTime::fromString(fields[0].toString(), Qt::ISODateWithMs), {}};
    // Text that is no number gives 0, which is neither address and so is refused below.
    const int address = fields[2].toInt();
    const QByteArray bytes = QByteArray::fromHex(fields[BytesColumn].toLatin1());
    // fromHex skips characters that are not hex digits; comparing the text's length with twice the
    // byte count catches them.
    if (!sample.time.isValid() || !parseNumber(fields[1], form) ||
        (address != exchange::LiveWindowPeriodic && address != exchange::LiveWindowSensors) ||
        bytes.size() != qsizetype(exchange::LiveWindowCount) ||
        fields[BytesColumn].size() != 2 * bytes.size())
        return std::nullopt;
    for (std::size_t i = 0; i < LiveValueCount; ++i) {
        const QStringView text = fields[FirstValueColumn + int(i)];
        // An empty field leaves the value unset, while one that does not parse discards the whole
        // row.
        if (text.isEmpty())
            continue;
        sample.values[i] = parseNumber(text, form);
        if (!sample.values[i])
            return std::nullopt;
    }
    return sample;
}

} // namespace

ValueLogForm valueLogFormFor(QChar decimalPoint)
{
    return decimalPoint == u',' ? ValueLogForm::CommaDecimals : ValueLogForm::PointDecimals;
}

QString valueLogHeader(ValueLogForm form)
{
    return QString(Header).replace(u',', columnSeparator(form));
}

QString valueLogRow(const LiveRead& read, const QDateTime& start, ValueLogForm form)
{
    const QChar next = columnSeparator(form);
    // Only numbers pass through here, so the time keeps its point. 1500 ms after the start is
    // "1.500" in one form and "1,500" in the other.
    const auto number = [form](QString text) { return text.replace(u'.', decimalSeparator(form)); };
    QString row = isoTime(read.time);
    row += next + number(formatFixed(double(start.msecsTo(read.time)) / 1000, 3));
    row += next + QString::number(read.window == LiveWindow::At67 ? exchange::LiveWindowPeriodic
                                                                  : exchange::LiveWindowSensors);
    for (const QString& text : liveTexts(read))
        row += next + number(text);
    // The separator is written even when no factor follows, which keeps the bytes in their column.
    row += next;
    if (read.window == LiveWindow::At67 && read.rpmFactor)
        row += QString::number(*read.rpmFactor);
    row += next + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(read.bytes.data()),
                                                 qsizetype(read.bytes.size()))
                                          .toHex());
    return row;
}

std::optional<ValueLogForm> valueLogFormOf(QByteArrayView line)
{
    const QString text = QString::fromUtf8(line);
    for (const ValueLogForm form : Forms) {
        if (text == valueLogHeader(form))
            return form;
    }
    return std::nullopt;
}

std::optional<LoggedSample> parseValueLogRow(QByteArrayView line, ValueLogForm form)
{
    // parseRow works on views into this temporary text, which lives until the call returns; the
    // sample keeps none of them.
    return parseRow(QString::fromUtf8(line), form);
}
