// Where the ports come from on POSIX systems: Qt's serial-port enumeration for the hardware,
// and the ports that the simulators running on this machine announce.

#include "PortList.h"

#include "NaturalOrder.h"
#include "SimulatorRegistry.h"

#include <QSerialPortInfo>

#include <algorithm>

namespace {

// The hardware enumeration gives full paths; the port box shows names relative to /dev.
QString relativeToDev(const QString& path)
{
    const QString dev = QStringLiteral("/dev/");
    return path.startsWith(dev) ? path.mid(dev.size()) : path;
}

} // namespace

QStringList hardwarePorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << relativeToDev(info.systemLocation());
    // The enumeration's own order changes from boot to boot.
    std::sort(ports.begin(), ports.end(), [](const QString& a, const QString& b) {
        return naturalLess(a.toStdString(), b.toStdString());
    });
    return ports;
}

QStringList simulatorPorts()
{
    QStringList ports;
    for (const std::string& simulated : simulator_ports::registeredPorts())
        ports << QString::fromStdString(simulated);
    return ports;
}
