#include "FileReport.h"

#include "ReportPdf.h"

#include "AtomicFile.h"
#include "NumberText.h"
#include "RegularFile.h"
#include "SettingsFileIo.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <filesystem>

namespace {

// The same file, under whatever name, symbolic link or hard link; false while output is new.
bool sameFile(const QString& output, const QString& input)
{
    std::error_code unknown;
    return std::filesystem::equivalent(QFileInfo(output).filesystemFilePath(),
                                       QFileInfo(input).filesystemFilePath(), unknown);
}

// Whether output names an existing file whose content is no PDF, by its first bytes, not its
// name. A folder, a pipe or a device is left to the write, which refuses it unopened.
bool holdsOtherThanPdf(const QString& output)
{
    const QFileInfo info(output);
    if (!info.isFile())
        return false;
    std::variant<std::unique_ptr<QFile>, SettingsFileProblem> opened = openRegularFile(output);
    const auto* file = std::get_if<std::unique_ptr<QFile>>(&opened);
    return file == nullptr || !(*file)->read(5).startsWith("%PDF-");
}

// Why the report may not take output's place, a sentence naming it; empty when it may. A
// command line with its names swapped or mistyped must not turn a settings file into a PDF.
QString outputRefusal(const QString& output, const QString& input)
{
    const QString named = QDir::toNativeSeparators(output);
    if (sameFile(output, input))
        return QStringLiteral("\"%1\" é o próprio arquivo de ajustes \"%2\"")
            .arg(named, QDir::toNativeSeparators(input));
    if (holdsOtherThanPdf(output))
        return QStringLiteral("\"%1\" já existe e não é um PDF").arg(named);
    return {};
}

} // namespace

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
    if (const QString refusal = outputRefusal(output, input); !refusal.isEmpty()) {
        err << QStringLiteral("zelvo: o relatório não foi gravado: %1\n").arg(refusal);
        return 2;
    }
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
