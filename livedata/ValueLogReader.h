#pragma once

#include "ValueLogFormat.h"

#include <QByteArray>

#include <functional>
#include <optional>

class QIODevice;

// Reads the first line of device: the form its header tells, nullopt when it is no header, and
// the device no value log.
std::optional<ValueLogForm> readValueLogHeader(QIODevice& device);

// Reads a value log from a device a piece at a time, so that a log of any size costs memory only
// for the rows kept by whoever reads, and the reader can report progress and stop between
// pieces. Blank lines are ignored; a row that does not parse, a cut last row and a line longer
// than any row are counted and skipped.
class ValueLogReader {
public:
    static constexpr qsizetype LongestRow = 1024;
    static constexpr qint64 PieceSize = 1 << 20;

    // device is read from where it stands: past the header, which told form.
    ValueLogReader(QIODevice& device, ValueLogForm form);

    // Reads the next piece of at most PieceSize bytes, handing each good row to row; false once
    // the device has no more to read, its last row handed or counted.
    bool readPiece(const std::function<void(const LoggedSample&)>& row);

    int skippedRows() const { return skippedRows_; }

private:
    void keepPartial(QByteArrayView part);
    void takeLine(QByteArrayView line, const std::function<void(const LoggedSample&)>& row);

    QIODevice& device_;
    ValueLogForm form_;
    QByteArray piece_;
    QByteArray partial_; // the start of a line that a later piece ends
    int skippedRows_ = 0;
};
