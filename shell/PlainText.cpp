#include "PlainText.h"

#include <QLabel>
#include <QTextDocument>

namespace shell {

QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

QString plainToolTip(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    // Spaces and line breaks kept, as a plain tooltip keeps them.
    return Qt::convertFromPlainText(text, Qt::WhiteSpacePre);
}

} // namespace shell
