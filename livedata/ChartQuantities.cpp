/*
 * Holds the fixed table of names, units, colours and starting ranges for the live values, and
 * builds captions from it.
 */
#include "ChartQuantities.h"

#include <array>

namespace {

// Indexed by the number of the LiveValue, so the entries must stand in the order of its
// enumerators; a new value needs its entry at the same position.
const std::array<ChartQuantity, LiveValueCount> Quantities = {{
    {QStringLiteral("Correção"), QStringLiteral("%"), 0, 0xd62728, 0, 100},
    {QStringLiteral("Temperatura"), QStringLiteral("°C"), 0, 0xff7f0e, 0, 100},
    {QStringLiteral("MAP"), QStringLiteral("V"), 2, 0x2ca02c, 0, 2.5},
    {QStringLiteral("Lambda"), QStringLiteral("mV"), 0, 0x1f77b4, 0, 1000},
    {QStringLiteral("RPM"), QStringLiteral("RPM"), 0, 0x9467bd, 0, 4000},
    {QStringLiteral("Injeção"), QStringLiteral("ms"), 1, 0x8c564b, 0, 10},
}};

} // namespace

const ChartQuantity& chartQuantity(LiveValue value)
{
    return Quantities[std::size_t(value)];
}

QString chartCaption(LiveValue value)
{
    const ChartQuantity& quantity = chartQuantity(value);
    return QStringLiteral("%1 (%2)").arg(quantity.name, quantity.unit);
}
