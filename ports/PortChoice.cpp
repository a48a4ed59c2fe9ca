/*
 * Runs up to three searches over the ports, in falling order of preference, and returns the index
 * of the first hit.
 */
#include "PortChoice.h"

#include <algorithm>

qsizetype preselectedPort(const QList<PortEntry>& ports, const QString& shownBefore,
                          const QString& lastAdapter)
{
    const auto indexWhere = [&ports](auto predicate) -> qsizetype {
        const auto found = std::find_if(ports.cbegin(), ports.cend(), predicate);
        return found == ports.cend() ? -1 : found - ports.cbegin();
    };
    if (const qsizetype kept =
            indexWhere([&](const PortEntry& p) { return p.name == shownBefore; });
        kept >= 0)
        return kept;
    // Ports that nothing identifies hold an empty identity, so without the isEmpty test an empty
    // lastAdapter would match the first of them.
    if (const qsizetype last = indexWhere([&](const PortEntry& p) {
            return !lastAdapter.isEmpty() && p.identity == lastAdapter;
        });
        last >= 0)
        return last;
    if (const qsizetype usb =
            indexWhere([](const PortEntry& p) { return p.kind == PortEntry::Kind::UsbAdapter; });
        usb >= 0)
        return usb;
    return ports.isEmpty() ? -1 : 0;
}
