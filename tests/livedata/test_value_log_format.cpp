// The value log's rows: what a live read writes, and what a replay reads back.

#include "QtPrinters.h"
#include "ValueLogFormat.h"
#include "ValueLogReader.h"

#include <QBuffer>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace {

const QDateTime Start{QDate(2026, 12, 16), QTime(14, 3, 5, 250), QTimeZone(-3 * 3600)};
const QString Header = QStringLiteral("hora,segundos,endereco,correcao_pct,temperatura_c,map_v,"
                                      "lambda_mv,rpm,injecao_ms,fator_rpm,bytes_hex");

// 67..76: period 0x0001, injection 1000 counts, unused, correction 64, unused, temperature
// 128, MAP 102, lambda 23. At 72 the same bytes mean correction 1, temperature 232, MAP 3,
// lambda 170.
const LiveWindowBytes Bytes = {0x01, 0x00, 0xE8, 0x03, 0xAA, 64, 0xAA, 128, 102, 23};

struct RowCase {
    const char* name;
    LiveRead read;
    const char* row;
    ValueLogForm form = ValueLogForm::PointDecimals;
};

class ValueLogRow : public testing::TestWithParam<RowCase> {};

TEST_P(ValueLogRow, AsWritten)
{
    EXPECT_EQ(valueLogRow(GetParam().read, Start, GetParam().form),
              QString::fromUtf8(GetParam().row));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValueLogRow,
    testing::Values(
        RowCase{"At67",
                {Start.addMSecs(12'500), LiveWindow::At67, Bytes, 1},
                "2026-12-16T14:03:17.750-03:00,12.500,67,100,21,1.00,450,37500000,0.8,1,"
                "0100e803aa40aa806617"},
        RowCase{"At67Factor8",
                {Start.addMSecs(500), LiveWindow::At67, Bytes, 8},
                "2026-12-16T14:03:05.750-03:00,0.500,67,100,21,1.00,450,4687500,0.8,8,"
                "0100e803aa40aa806617"},
        // As the readout: no factor, no engine speed, "0".
        RowCase{"At67NoFactor",
                {Start, LiveWindow::At67, Bytes, std::nullopt},
                "2026-12-16T14:03:05.250-03:00,0.000,67,100,21,1.00,450,0,0.8,,"
                "0100e803aa40aa806617"},
        // No engine speed, injection time or factor at 72, even when one is passed.
        RowCase{"At72",
                {Start.addSecs(3600), LiveWindow::At72, Bytes, 2},
                "2026-12-16T15:03:05.250-03:00,3600.000,72,1,-21,0.03,3333,,,,"
                "0100e803aa40aa806617"},
        // Where the decimal separator is a comma; the time keeps ISO's point.
        RowCase{"At67Comma",
                {Start.addMSecs(12'500), LiveWindow::At67, Bytes, 1},
                "2026-12-16T14:03:17.750-03:00;12,500;67;100;21;1,00;450;37500000;0,8;1;"
                "0100e803aa40aa806617",
                ValueLogForm::CommaDecimals},
        RowCase{"At72Comma",
                {Start.addSecs(3600), LiveWindow::At72, Bytes, 2},
                "2026-12-16T15:03:05.250-03:00;3600,000;72;1;-21;0,03;3333;;;;"
                "0100e803aa40aa806617",
                ValueLogForm::CommaDecimals}),
    [](const testing::TestParamInfo<RowCase>& info) { return info.param.name; });

std::string logOf(const QStringList& rows, const QString& header = Header)
{
    return (QStringList{header} + rows).join(u'\n').toStdString() + "\n";
}

struct ValueLogContents {
    std::vector<LoggedSample> samples;
    int skippedRows = 0;
};

// A whole log through the reader, a piece at a time; nullopt when it is no value log.
std::optional<ValueLogContents> parseValueLog(const std::string& text)
{
    QByteArray bytes = QByteArray::fromStdString(text);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::optional<ValueLogForm> form = readValueLogHeader(buffer);
    if (!form)
        return std::nullopt;
    ValueLogContents contents;
    ValueLogReader reader(buffer, *form);
    while (reader.readPiece([&](const LoggedSample& row) { contents.samples.push_back(row); })) {
    }
    contents.skippedRows = reader.skippedRows();
    return contents;
}

TEST(ValueLogForms, TheHeaderTellsTheForm)
{
    EXPECT_EQ(valueLogHeader(ValueLogForm::PointDecimals), Header);
    EXPECT_EQ(valueLogHeader(ValueLogForm::CommaDecimals), QString(Header).replace(u',', u';'));
    for (const ValueLogForm form : {ValueLogForm::PointDecimals, ValueLogForm::CommaDecimals})
        EXPECT_EQ(valueLogFormOf(valueLogHeader(form).toUtf8()), form);
    EXPECT_EQ(valueLogFormFor(u','), ValueLogForm::CommaDecimals);
    EXPECT_EQ(valueLogFormFor(u'.'), ValueLogForm::PointDecimals);
    // Columns of one form and the other's separator: neither header.
    EXPECT_EQ(
        valueLogFormOf(
            QString(Header).replace(QStringLiteral("hora,"), QStringLiteral("hora;")).toUtf8()),
        std::nullopt);
}

class ValueLogParseForm : public testing::TestWithParam<ValueLogForm> {};

TEST_P(ValueLogParseForm, ReadsBackWhatWasWritten)
{
    const ValueLogForm form = GetParam();
    const LiveRead at67{Start.addMSecs(500), LiveWindow::At67, Bytes, 2};
    const LiveRead at72{Start.addMSecs(1000), LiveWindow::At72, Bytes, std::nullopt};
    const std::optional<ValueLogContents> contents = parseValueLog(logOf(
        {valueLogRow(at67, Start, form), valueLogRow(at72, Start, form)}, valueLogHeader(form)));
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->skippedRows, 0);
    ASSERT_EQ(contents->samples.size(), 2u);
    EXPECT_EQ(contents->samples[0].time, at67.time);
    EXPECT_EQ(contents->samples[0].values, liveNumbers(liveTexts(at67)));
    EXPECT_EQ(contents->samples[1].time, at72.time);
    EXPECT_EQ(contents->samples[1].values, liveNumbers(liveTexts(at72)));
    EXPECT_EQ(contents->samples[1].values[std::size_t(LiveValue::Map)], 0.03);
    EXPECT_FALSE(contents->samples[1].values[std::size_t(LiveValue::Rpm)]);
}

// Rows of the other form, or with the other form's decimal separator, are bad rows of this one.
TEST_P(ValueLogParseForm, CountsTheOtherFormsRows)
{
    const ValueLogForm form = GetParam();
    const ValueLogForm other = form == ValueLogForm::PointDecimals ? ValueLogForm::CommaDecimals
                                                                   : ValueLogForm::PointDecimals;
    const LiveRead read{Start, LiveWindow::At67, Bytes, 1};
    const QString good = valueLogRow(read, Start, form);
    const QStringList bad = {
        valueLogRow(read, Start, other),
        form == ValueLogForm::CommaDecimals
            ? QString(good).replace(QStringLiteral(";1,00;"), QStringLiteral(";1.00;"))
            : QString(good).replace(QStringLiteral(",1.00,"), QStringLiteral(",1,00,")),
    };
    const std::optional<ValueLogContents> contents =
        parseValueLog(logOf(QStringList{good} + bad, valueLogHeader(form)));
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->samples.size(), 1u);
    EXPECT_EQ(contents->skippedRows, bad.size());
}

INSTANTIATE_TEST_SUITE_P(Forms, ValueLogParseForm,
                         testing::Values(ValueLogForm::PointDecimals, ValueLogForm::CommaDecimals));

TEST(ValueLogParse, CountsAndSkipsTheRowsThatDoNotParse)
{
    const QString good = valueLogRow({Start, LiveWindow::At67, Bytes, 1}, Start);
    const QStringList bad = {
        QStringLiteral("2026-12-16T14:03:05.250-03:00,0.000,67,100,21"), // cut short
        QString(good).replace(QStringLiteral("2026-12-16T"), QStringLiteral("16/12/2026 ")),
        QString(good).replace(QStringLiteral(",67,"), QStringLiteral(",68,")),
        QString(good).replace(QStringLiteral(",1.00,"), QStringLiteral(",1,00,")),
        QString(good).replace(QStringLiteral(",450,"), QStringLiteral(",abc,")),
        QString(good).replace(QStringLiteral(",0.000,"), QStringLiteral(",x,")),
        QString(good).replace(QStringLiteral("806617"), QStringLiteral("8066")),
        QString(good).replace(QStringLiteral("806617"), QStringLiteral("8066zz")),
    };
    // A file saved by a spreadsheet on another system: "\r\n" and blank lines.
    const std::string text = logOf(QStringList{good, QString()} + bad + QStringList{good + u'\r'});
    const std::optional<ValueLogContents> contents = parseValueLog(text);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->samples.size(), 2u);
    EXPECT_EQ(contents->skippedRows, bad.size());
}

// Rows across the reader's pieces, a line of megabytes, a last row cut short: every good row
// read once, the others counted.
TEST(ValueLogParse, ReadsAPieceAtATime)
{
    const QString good = valueLogRow({Start, LiveWindow::At67, Bytes, 1}, Start);
    const int rows = int(3 * ValueLogReader::PieceSize / good.size());
    QStringList lines(rows, good);
    lines.insert(rows / 2, QString(int(3 * ValueLogReader::PieceSize), u'x'));
    lines.insert(rows / 3, QString(int(ValueLogReader::LongestRow), u' ') + good);
    lines.append(good.left(good.size() - 1));
    std::string text = logOf(lines);
    text.pop_back(); // no line end after the cut row
    const std::optional<ValueLogContents> contents = parseValueLog(text);
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->samples.size(), std::size_t(rows));
    EXPECT_EQ(contents->skippedRows, 3);
}

// One number cell of a good row replaced: ±inf and NaN, which Qt reads as numbers, make the row
// a bad one (the chart's axes would read "inf" or "nan"); any finite number is taken as
// read, even one no module could report.
struct CellCase {
    const char* name;
    int column; // 1 is segundos, 3 to 8 the six values
    const char* text;
    std::optional<double> read; // nullopt: a bad row
};

void PrintTo(const CellCase& c, std::ostream* out)
{
    *out << c.name;
}

class ValueLogCell : public testing::TestWithParam<CellCase> {};

TEST_P(ValueLogCell, Reads)
{
    const CellCase& c = GetParam();
    QStringList cells = valueLogRow({Start, LiveWindow::At67, Bytes, 1}, Start).split(u',');
    cells[c.column] = QString::fromLatin1(c.text);
    const std::optional<ValueLogContents> contents = parseValueLog(logOf({cells.join(u',')}));
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->skippedRows, c.read ? 0 : 1);
    ASSERT_EQ(contents->samples.size(), c.read ? 1u : 0u);
    if (c.read && c.column >= 3) {
        EXPECT_EQ(contents->samples[0].values[std::size_t(c.column - 3)], c.read);
    }
}

constexpr double Largest = std::numeric_limits<double>::max();

INSTANTIATE_TEST_SUITE_P(
    Table, ValueLogCell,
    testing::Values(CellCase{"infinite correction", 3, "inf", std::nullopt},
                    CellCase{"minus infinite temperature", 4, "-inf", std::nullopt},
                    CellCase{"NaN MAP", 5, "nan", std::nullopt},
                    CellCase{"NaN lambda in capitals", 6, "NaN", std::nullopt},
                    CellCase{"plus infinite engine speed", 7, "+INF", std::nullopt},
                    CellCase{"injection time past a double", 8, "1e309", std::nullopt},
                    CellCase{"NaN seconds", 1, "nan", std::nullopt},
                    CellCase{"correction past 100 %", 3, "250", 250.0},
                    CellCase{"temperature below absolute zero", 4, "-300", -300.0},
                    CellCase{"engine speed of a trillion", 7, "1e12", 1e12},
                    CellCase{"the largest double", 5, "1.7976931348623157e308", Largest},
                    CellCase{"the lowest double", 6, "-1.7976931348623157e308", -Largest}));

TEST(ValueLogParse, RefusesWhatIsNoValueLog)
{
    for (const char* text : {"", "hora,segundos\n1,2\n", "\xff\xfe binary", "a,b,c\n"})
        EXPECT_FALSE(parseValueLog(text)) << text;
    // The header alone is an empty log.
    const std::optional<ValueLogContents> empty = parseValueLog(logOf({}));
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->samples.empty());
}

} // namespace
