// The ports of the simulators running on this machine, as they announce them.

#include "PortList.h"

#include "SimulatorRegistry.h"

QStringList simulatorPorts()
{
    QStringList ports;
    for (const std::string& simulated : simulator_ports::registeredPorts())
        ports << QString::fromStdString(simulated);
    return ports;
}
