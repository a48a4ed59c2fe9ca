#pragma once

#include <QChar>
#include <QString>

#include <ostream>

// Texts rather than byte dumps in GoogleTest's failure messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(QChar c, std::ostream* out)
{
    PrintTo(QString(c), out);
}
