#include "FileReport.h"

#include "ReportPdf.h"

#include "AtomicFile.h"
#include "NumberText.h"
#include "SettingsFileIo.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

ReportContent fileReport(const SettingsFileContent& file, const QString& fileName,
                         const QDateTime& issuedAt, QChar decimalPoint)
{
    ReportContent content;
    content.vehicle = file.vehicle;
    content.issuedAt = issuedAt;
    content.port = file.port;
    content.firmware = file.firmware.value_or(QString());
    content.origin = QStringLiteral("arquivo %1").arg(fileName);
    if (file.savedAt.isValid())
        content.origin +=
            file.savedAt.toString(QStringLiteral("', salvo em 'dd/MM/yyyy 'às' HH:mm"));
    describeBlock(file.settings, decimalPoint, content);
    return content;
}

int writeFileReport(const QString& output, const QString& input, const QDateTime& issuedAt,
                    QTextStream& err)
{
    const SettingsFileReading reading = loadSettingsFile(input);
    if (const auto* problem = std::get_if<SettingsFileProblem>(&reading)) {
        err << QStringLiteral("zelvo: o arquivo \"%1\" %2\n")
                   .arg(QDir::toNativeSeparators(input), problem->reason);
        return 1;
    }
    const ReportContent content =
        fileReport(std::get<SettingsFileContent>(reading), QFileInfo(input).fileName(), issuedAt,
                   userDecimalPoint());
    if (const std::optional<QString> reason = writeFileAtomically(output, reportPdf(content))) {
        err << QStringLiteral("zelvo: não foi possível gravar o relatório \"%1\": %2\n")
                   .arg(QDir::toNativeSeparators(output), *reason);
        return 1;
    }
    return 0;
}

std::optional<QDateTime> reportTime()
{
    const QString set = qEnvironmentVariable("ZELVO_REPORT_TIME");
    if (set.isEmpty())
        return QDateTime::currentDateTime();
    const QDateTime time = QDateTime::fromString(set, Qt::ISODate);
    return time.isValid() ? std::optional(time) : std::nullopt;
}
