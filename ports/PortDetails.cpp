/*
 * Builds the tooltip from those fields that hold more than white space.
 */
#include "PortDetails.h"

#include <QStringList>

QString portDetails(const PortEntry& port)
{
    if (port.kind == PortEntry::Kind::Simulator)
        return QStringLiteral("Simulador do Zelvo (zelvo-sim)");
    QStringList lines;
    // Skipping blank values here keeps a label from standing alone and leaves the result empty
    // when nothing is known.
    const auto add = [&lines](const QString& label, const QString& value) {
        if (!value.trimmed().isEmpty())
            lines << label + value.trimmed();
    };
    add(QStringLiteral("Fabricante: "), port.maker);
    add(QStringLiteral("Produto: "), port.product);
    add(QStringLiteral("Nº de série: "), port.serialNumber);
    return lines.join(u'\n');
}
