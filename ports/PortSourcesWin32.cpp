// Where the ports come from on Windows: the registry's list of COM ports, which needs no Qt
// Serial Port and tells nothing of the device behind a port. The simulator needs a
// pseudo-terminal and runs only on POSIX systems; from Windows it is reached through a virtual
// port pair, whose ports the registry lists.

#include "PortList.h"

#include "SerialCommRegistry.h"

QList<PortEntry> hardwarePorts()
{
    QList<PortEntry> ports;
    for (const std::string& port : serialCommPorts()) {
        PortEntry entry;
        entry.name = QString::fromStdString(port);
        ports << entry;
    }
    return ports;
}

QList<PortEntry> simulatorPorts()
{
    return {};
}
