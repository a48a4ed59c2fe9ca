// Where the ports come from on Windows: the registry's list of COM ports, which needs no Qt
// Serial Port. The simulator needs a pseudo-terminal and runs only on POSIX systems; from
// Windows it is reached through a virtual port pair, whose ports the registry lists.

#include "PortList.h"

#include "SerialCommRegistry.h"

QStringList hardwarePorts()
{
    QStringList ports;
    for (const std::string& port : serialCommPorts())
        ports << QString::fromStdString(port);
    return ports;
}

QStringList simulatorPorts()
{
    return {};
}
