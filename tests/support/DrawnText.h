#pragma once

#include <QLabel>
#include <QString>
#include <QTextDocument>

// What Qt draws of text given in format, read back as plain text: markup Qt takes for rich
// text is gone from it, markup shown as written is still there. Tooltips are given as AutoText.
inline QString drawnText(const QString& text, Qt::TextFormat format = Qt::AutoText)
{
    if (format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(text)))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

inline QString drawnText(const QLabel& label)
{
    return drawnText(label.text(), label.textFormat());
}
