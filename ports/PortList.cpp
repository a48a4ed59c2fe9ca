/*
 * Joins the hardware and simulator lists into the one that is offered.
 */
#include "PortList.h"

#include <algorithm>

QList<PortEntry> mergePorts(QList<PortEntry> hardware, const QList<PortEntry>& simulators)
{
    for (const PortEntry& simulated : simulators) {
        const bool listed =
            std::any_of(hardware.cbegin(), hardware.cend(),
                        [&](const PortEntry& p) { return p.name == simulated.name; });
        // Appending to the list being searched also drops a name repeated among the simulators.
        if (!listed)
            hardware << simulated;
    }
    return hardware;
}

QList<PortEntry> availablePorts()
{
    return mergePorts(hardwarePorts(), simulatorPorts());
}
