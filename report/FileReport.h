#pragma once

#include "ReportContent.h"
#include "SettingsFile.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QTextStream;

// zelvo --report: the report of a settings file, written without a window.

// What the report of file tells: its values as the window shows them once the file is opened,
// its vehicle record, and where it came from; fileName names it.
ReportContent fileReport(const SettingsFileContent& file, const QString& fileName,
                         const QDateTime& issuedAt, QChar decimalPoint);

// Writes the report of the settings file at input into output as a whole new file (the old one
// stays whole until then). 0 on success; 1 after a line on err that names the file and the
// problem, for a file that is no settings file and an output that cannot be written; 2 after
// such a line, nothing written, for an output that is the input itself (under any name) or an
// existing file that is no PDF.
int writeFileReport(const QString& output, const QString& input, const QDateTime& issuedAt,
                    QTextStream& err);

// The time the report says it was issued: now, or for tests the ISO 8601 time in
// ZELVO_REPORT_TIME ("2026-12-16T14:00:00-03:00"); nullopt when that is set and no such time.
std::optional<QDateTime> reportTime();
