#include "PortList.h"

#include "NaturalOrder.h"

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
