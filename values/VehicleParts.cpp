/*
 * Checks a typed text against the limit and the character rules of one vehicle part, and returns
 * the first problem found, length before characters.
 */
#include "VehicleParts.h"

#include <algorithm>

QString vehiclePartProblem(const VehiclePart& part, const QString& text)
{
    // A text exactly as long as the limit passes.
    if (text.size() > part.limit)
        return QStringLiteral("tem %1 caracteres; o limite é %2").arg(text.size()).arg(part.limit);
    const auto refused = [&part](QChar c) {
        if (part.multiline && (c == u'\n' || c == u'\r' || c == u'\t'))
            return false;
        // The two separators are not in the control category, so they are named; the notes refuse
        // them as well.
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    };
    if (std::ranges::any_of(text, refused))
        return part.multiline ? QStringLiteral("tem um caractere de controle")
                              : QStringLiteral("tem uma quebra de linha ou outro caractere de "
                                               "controle");
    return {};
}
