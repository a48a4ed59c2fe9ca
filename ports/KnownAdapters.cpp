/*
 * Picks the ports open to automatic connection by looking up their USB ids in a fixed table;
 * simulators pass without a lookup.
 */
#include "KnownAdapters.h"

#include <algorithm>

namespace {

constexpr UsbId Adapters[] = {
    {0x0403, 0x6001, "FTDI"},     // FT232R
    {0x0403, 0x6015, "FTDI"},     // FT230X
    {0x067b, 0x2303, "Prolific"}, // PL2303
    {0x1a86, 0x7523, "CH340"},    // WCH CH340
    {0x10c4, 0xea60, "CP210x"},   // Silicon Labs CP210x
};

bool isKnownAdapter(const PortEntry& port)
{
    return port.kind == PortEntry::Kind::UsbAdapter &&
           std::any_of(std::begin(Adapters), std::end(Adapters), [&port](const UsbId& id) {
               // Both ids must match, so another product of a listed vendor is not accepted.
               return id.vendor == port.vendorId && id.product == port.productId;
           });
}

} // namespace

std::span<const UsbId> knownAdapters()
{
    // The span views a constant of static lifetime, so callers may keep it.
    return Adapters;
}

QList<PortEntry> autoConnectCandidates(const QList<PortEntry>& ports)
{
    QList<PortEntry> candidates;
    for (const PortEntry& port : ports)
        if (port.kind == PortEntry::Kind::Simulator || isKnownAdapter(port))
            candidates << port;
    return candidates;
}
