#pragma once

#include "ValueLogFormat.h"

#include <QByteArray>

#include <functional>

class QIODevice;

// Reads the first line of device: false when it is not the header, and the device no value log.
bool readValueLogHeader(QIODevice& device);

// Reads a value log from a device a piece at a time, so that a log of any size costs memory only
// for the rows kept by whoever reads, and the reader can report progress and stop between
// pieces. Blank lines are ignored; a row that does not parse, a cut last row and a line longer
// than any row are counted and skipped.
class ValueLogReader {
public:
    static constexpr qsizetype LongestRow = 1024;
    static constexpr qint64 PieceSize = 1 << 20;

    // device is read from where it stands: past the header.
    explicit ValueLogReader(QIODevice& device);

    // Reads the next piece of at most PieceSize bytes, handing each good row to row; false once
    // the device has no more to read, its last row handed or counted.
    bool readPiece(const std::function<void(const LoggedSample&)>& row);

    int skippedRows() const { return skippedRows_; }

private:
    void keepPartial(QByteArrayView part);
    void takeLine(QByteArrayView line, const std::function<void(const LoggedSample&)>& row);

    QIODevice& device_;
    QByteArray piece_;
    QByteArray partial_; // the start of a line that a later piece ends
    int skippedRows_ = 0;
};
