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
bool naturalLess(const PortEntry& a, const PortEntry& b)
{
    const auto split = [](const QString& name) {
        qsizetype digits = name.size();
        while (digits > 0 && name.at(digits - 1).isDigit())
            --digits;
        return std::pair{name.left(digits), name.mid(digits).toULongLong()};
    };
    return split(a.name) < split(b.name);
}

PortEntry hardwareEntry(const QSerialPortInfo& info)
{
    PortEntry entry;
    entry.name = relativeToDev(info.systemLocation());
    entry.maker = info.manufacturer();
    entry.product = info.description();
    entry.serialNumber = info.serialNumber();
    if (info.hasVendorIdentifier()) {
        entry.kind = PortEntry::Kind::UsbAdapter;
        entry.vendorId = info.vendorIdentifier();
        entry.productId = info.productIdentifier();
    }
    return entry;
}

} // namespace

QList<PortEntry> hardwarePorts()
{
    QList<PortEntry> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << hardwareEntry(info);
    std::sort(ports.begin(), ports.end(), naturalLess);
    return ports;
}

QList<PortEntry> simulatorPorts()
{
    QList<PortEntry> ports;
    for (const std::string& simulated : simulator_ports::registeredPorts()) {
        PortEntry entry;
        entry.name = QString::fromStdString(simulated);
        entry.kind = PortEntry::Kind::Simulator;
        ports << entry;
    }
    return ports;
}

QList<PortEntry> mergePorts(QList<PortEntry> hardware, const QList<PortEntry>& simulators)
{
    for (const PortEntry& simulated : simulators) {
        const bool listed =
            std::any_of(hardware.cbegin(), hardware.cend(),
                        [&](const PortEntry& p) { return p.name == simulated.name; });
        if (!listed)
            hardware << simulated;
    }
    return hardware;
}

QList<PortEntry> availablePorts()
{
    return mergePorts(hardwarePorts(), simulatorPorts());
}
