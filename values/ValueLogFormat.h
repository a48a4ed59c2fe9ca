#pragma once

#include "LiveRead.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

// The value log: a CSV file (comma-separated, a point as decimal separator, UTF-8, lines ending
// in "\n") with the header row, then one row per live read:
//   hora           ISO 8601 local time with milliseconds and UTC offset
//   segundos       seconds since the log started, three decimals
//   endereco       the read's start address, 67 or 72
//   correcao_pct, temperatura_c, map_v, lambda_mv, rpm, injecao_ms
//                  the six values as the readout shows them; empty where the read has none
//   fator_rpm      the RPM calibration factor of the engine speed; empty at 72
//   bytes_hex      the ten bytes of the read, 20 lower-case hex digits
QString valueLogHeader();

// The row of read in a log started at start, without the line end.
QString valueLogRow(const LiveRead& read, const QDateTime& start);

// A row read back: what a replay draws.
struct LoggedSample {
    QDateTime time;
    LiveNumbers values;
};

// Whether line, without its line end, is the header row: the first line of every value log.
bool isValueLogHeader(QByteArrayView line);

// One row without its line end; nullopt when it does not parse or a number in it is ±inf or NaN.
std::optional<LoggedSample> parseValueLogRow(QByteArrayView line);
