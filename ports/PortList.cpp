#include "PortList.h"

QStringList mergePorts(QStringList hardware, const QStringList& simulators)
{
    for (const QString& simulated : simulators)
        if (!hardware.contains(simulated))
            hardware << simulated;
    return hardware;
}

QStringList availablePorts()
{
    return mergePorts(hardwarePorts(), simulatorPorts());
}
