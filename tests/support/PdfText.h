#pragma once

// What poppler's tools read from a PDF, as a reader's viewer would find it: its text with the
// lines laid out as on the page, and its page count. scripts/deps.sh installs them.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

namespace pdf_text {

inline std::optional<QString> run(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The text of the PDF at path, each line as the page has it (pdftotext -layout); nullopt when it
// cannot be read or poppler-utils is missing.
inline std::optional<QString> text(const QString& path)
{
    return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
}

// The page count of the PDF at path; nullopt as above.
inline std::optional<int> pages(const QString& path)
{
    const std::optional<QString> info = run(QStringLiteral("pdfinfo"), {path});
    if (!info)
        return std::nullopt;
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                             QRegularExpression::MultilineOption)
                                              .match(*info);
    return match.hasMatch() ? std::optional(match.captured(1).toInt()) : std::nullopt;
}

// How many pictures the PDF at path holds (pdfimages -list); nullopt as above.
inline std::optional<int> images(const QString& path)
{
    const std::optional<QString> list =
        run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    if (!list)
        return std::nullopt;
    // Two lines of headings, then one a picture.
    return int(list->trimmed().split(u'\n').size()) - 2;
}

// The line of text that holds every one of parts in this order, blanks between them as laid out.
inline bool hasLine(const QString& text, const QStringList& parts)
{
    QStringList escaped;
    for (const QString& part : parts)
        escaped << QRegularExpression::escape(part);
    return text.contains(QRegularExpression(escaped.join(QStringLiteral("[ \\t]+")),
                                            QRegularExpression::MultilineOption));
}

} // namespace pdf_text
