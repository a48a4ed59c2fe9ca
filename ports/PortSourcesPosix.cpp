// Where the ports come from on POSIX systems: Qt's serial-port enumeration for the hardware,
// with what it knows of the device behind each port, and the ports that the simulators running
// on this machine announce.

#include "PortList.h"

#include "AdapterIdentity.h"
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

PortEntry hardwareEntry(const QSerialPortInfo& info, const QHash<QString, QString>& byId)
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
    entry.identity = adapterIdentity(entry, byId.value(entry.name));
    return entry;
}

} // namespace

QList<PortEntry> hardwarePorts()
{
    QList<PortEntry> ports;
    const QHash<QString, QString> byId = byIdNames(QStringLiteral("/dev/serial/by-id"));
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << hardwareEntry(info, byId);
    // The enumeration's own order changes from boot to boot.
    std::sort(ports.begin(), ports.end(), [](const PortEntry& a, const PortEntry& b) {
        return naturalLess(a.name.toStdString(), b.name.toStdString());
    });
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
