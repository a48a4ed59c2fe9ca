/*
 * Writes live reads as rows of the value log and parses such rows back for a replay. valueLogRow
 * and parseRow share one column order, which the header text and the column constants also
 * describe, so all four change together. Parsing is strict: a row is taken whole or refused, and
 * only its time and live values are kept.
 */
#include "ValueLogFormat.h"

#include "NumberText.h"

#include <QList>

#include <cmath>

namespace {

// isValueLogHeader compares the whole line with this text, so any change to it makes logs written
// before unreadable.
const QString Header = QStringLiteral("hora,segundos,endereco,correcao_pct,temperatura_c,map_v,"
                                      "lambda_mv,rpm,injecao_ms,fator_rpm,bytes_hex");
constexpr int ColumnCount = 11;
constexpr int FirstValueColumn = 3;
// With six live values the factor is column 9 and the bytes are column 10, counted from 0, which
// agrees with ColumnCount.
constexpr int FactorColumn = FirstValueColumn + int(LiveValueCount);
constexpr int BytesColumn = FactorColumn + 1;

QString isoTime(const QDateTime& time)
{
    // Qt writes no offset for local time; with it a log read elsewhere still places each row.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

// A finite number: Qt also reads "inf" and "nan", which no read writes and no axis can hold.
// Any finite one is taken as read, even one that no module could report.
std::optional<double> parseNumber(QStringView text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

std::optional<LoggedSample> parseRow(QStringView line)
{
    const QList<QStringView> fields = line.split(u',');
    if (fields.size() != ColumnCount)
        return std::nullopt;
    LoggedSample sample{QDateTime::fromString(fields[0].toString(), Qt::ISODateWithMs), {}};
    // toInt gives 0 for text that is no number, and 0 is neither of the two addresses accepted
    // below.
    const int address = fields[2].toInt();
    const QByteArray bytes = QByteArray::fromHex(fields[BytesColumn].toLatin1());
    // The seconds are checked but not kept. fromHex skips characters that are not hex digits, so
    // the text's length is compared too: 20 digits with a stray character between them still give
    // ten bytes, but the text is 21 long.
    if (!sample.time.isValid() || !parseNumber(fields[1]) ||
        (address != exchange::LiveWindowPeriodic && address != exchange::LiveWindowSensors) ||
        bytes.size() != qsizetype(exchange::LiveWindowCount) ||
        fields[BytesColumn].size() != 2 * bytes.size())
        return std::nullopt;
    for (std::size_t i = 0; i < LiveValueCount; ++i) {
        const QStringView text = fields[FirstValueColumn + int(i)];
        // An empty column means the read had no such value, which is no error; text that is
        // present but not a number refuses the row.
        if (text.isEmpty())
            continue;
        sample.values[i] = parseNumber(text);
        if (!sample.values[i])
            return std::nullopt;
    }
    return sample;
}

} // namespace

QString valueLogHeader()
{
    return Header;
}

QString valueLogRow(const LiveRead& read, const QDateTime& start)
{
    const LiveTexts texts = liveTexts(read);
    QString row = isoTime(read.time);
    // Milliseconds to seconds: 1234 ms after the start is written as 1.234.
    row += u',' + formatFixed(double(start.msecsTo(read.time)) / 1000, 3);
    row += u',' + QString::number(read.window == LiveWindow::At67 ? exchange::LiveWindowPeriodic
                                                                  : exchange::LiveWindowSensors);
    for (const QString& text : texts)
        row += u',' + text;
    // The comma is written even when no factor follows, so that the bytes stay in their column.
    row += u',';
    if (read.window == LiveWindow::At67 && read.rpmFactor)
        row += QString::number(*read.rpmFactor);
    row += u',' + QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(read.bytes.data()),
                                                 qsizetype(read.bytes.size()))
                                          .toHex());
    return row;
}

bool isValueLogHeader(QByteArrayView line)
{
    return QString::fromUtf8(line) == Header;
}

std::optional<LoggedSample> parseValueLogRow(QByteArrayView line)
{
    return parseRow(QString::fromUtf8(line));
}
