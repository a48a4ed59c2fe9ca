#include "ValueLogReader.h"

#include <QIODevice>

std::optional<ValueLogForm> readValueLogHeader(QIODevice& device)
{
    const QByteArray line = device.readLine(ValueLogReader::LongestRow);
    return valueLogFormOf(QByteArrayView(line).trimmed());
}

ValueLogReader::ValueLogReader(QIODevice& device, ValueLogForm form) : device_(device), form_(form)
{
}

bool ValueLogReader::readPiece(const std::function<void(const LoggedSample&)>& row)
{
    piece_.resize(PieceSize);
    const qint64 size = device_.read(piece_.data(), PieceSize);
    if (size <= 0) {
        takeLine(partial_, row);
        partial_.clear();
        return false;
    }
    const QByteArrayView piece(piece_.constData(), size);
    qsizetype start = 0;
    for (qsizetype end = piece.indexOf('\n'); end >= 0; end = piece.indexOf('\n', start)) {
        const QByteArrayView line = piece.sliced(start, end - start);
        if (partial_.isEmpty()) {
            takeLine(line, row);
        } else {
            keepPartial(line);
            takeLine(partial_, row);
            partial_.clear();
        }
        start = end + 1;
    }
    keepPartial(piece.sliced(start));
    return true;
}

void ValueLogReader::keepPartial(QByteArrayView part)
{
    // Past the longest row a line is skipped whatever it holds: only that it is longer counts.
    partial_.append(part.first(std::min(part.size(), LongestRow + 1 - partial_.size())));
}

void ValueLogReader::takeLine(QByteArrayView line,
                              const std::function<void(const LoggedSample&)>& row)
{
    // Skipped whatever it holds, as when it spans pieces and only its start is kept.
    if (line.size() > LongestRow) {
        ++skippedRows_;
        return;
    }
    line = line.trimmed(); // also a "\r" of a file saved elsewhere
    if (line.isEmpty())
        return;
    if (const std::optional<LoggedSample> sample = parseValueLogRow(line, form_))
        row(*sample);
    else
        ++skippedRows_;
}
