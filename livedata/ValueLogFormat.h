#pragma once

#include "LiveRead.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

// The value log: a CSV file (UTF-8, lines ending in "\n") with the header row, then one row per
// live read. It takes one of two forms, so that a double-click opens it in columns in the user's
// spreadsheet: "," between columns and a point in decimals, or, where the decimal separator is
// a comma, ";" between columns and a comma in decimals. The header row tells which; a replay
// reads both, whatever its own locale. The columns:
//   hora           ISO 8601 local time with milliseconds and UTC offset (a point before the
//                  milliseconds in either form)
//   segundos       seconds since the log started, three decimals
//   endereco       the read's start address, 67 or 72
//   correcao_pct, temperatura_c, map_v, lambda_mv, rpm, injecao_ms
//                  the six values as the readout shows them; empty where the read has none
//   fator_rpm      the RPM calibration factor of the engine speed; empty at 72
//   bytes_hex      the ten bytes of the read, 20 lower-case hex digits
enum class ValueLogForm {
    PointDecimals, // "," between columns
    CommaDecimals  // ";" between columns
};

// The form a log takes where the user's decimal separator is decimalPoint.
ValueLogForm valueLogFormFor(QChar decimalPoint);

QString valueLogHeader(ValueLogForm form = ValueLogForm::PointDecimals);

// The row of read in a log started at start, without the line end.
QString valueLogRow(const LiveRead& read, const QDateTime& start,
                    ValueLogForm form = ValueLogForm::PointDecimals);

// A row read back: what a replay draws.
struct LoggedSample {
    QDateTime time;
    LiveNumbers values;
};

// The form whose header row line is, without its line end; nullopt when it is neither header,
// and the file no value log.
std::optional<ValueLogForm> valueLogFormOf(QByteArrayView line);

// One row of a log of form without its line end; nullopt when it does not parse, a number in it
// is ±inf or NaN or has the other form's decimal separator.
std::optional<LoggedSample> parseValueLogRow(QByteArrayView line, ValueLogForm form);
