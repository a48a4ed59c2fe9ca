#include "PortList.h"

#include "SimulatorRegistry.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <utility>

namespace {

// The hardware enumeration gives full paths; the port box shows names relative to /dev.
QString relativeToDev(const QString& path)
{
    const QString dev = QStringLiteral("/dev/");
    return path.startsWith(dev) ? path.mid(dev.size()) : path;
}

// "ttyUSB2" before "ttyUSB10": the enumeration's own order changes from boot to boot.
bool naturalLess(const QString& a, const QString& b)
{
    const auto split = [](const QString& name) {
        qsizetype digits = name.size();
        while (digits > 0 && name.at(digits - 1).isDigit())
            --digits;
        return std::pair{name.left(digits), name.mid(digits).toULongLong()};
    };
    return split(a) < split(b);
}

} // namespace

QStringList hardwarePorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << relativeToDev(info.systemLocation());
    std::sort(ports.begin(), ports.end(), naturalLess);
    return ports;
}

QStringList simulatorPorts()
{
    QStringList ports;
    for (const std::string& simulated : simulator_ports::registeredPorts())
        ports << QString::fromStdString(simulated);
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
