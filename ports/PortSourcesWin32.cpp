// Where the ports come from on Windows: the registry's list of COM ports, which needs no Qt
// Serial Port, with what the device manager tells of the device behind each (SetupAPI), so that
// a USB-serial cable is told from the other ports as on Linux. The simulator needs a
// pseudo-terminal and runs only on POSIX systems; from Windows it is reached through a virtual
// port pair, whose ports the registry lists.

#include "PortList.h"

#include "ComPortDevices.h"
#include "SerialCommRegistry.h"
#include "SetupApiPorts.h"

QList<PortEntry> hardwarePorts()
{
    QList<PortEntry> ports;
    for (const ComPortFacts& port : describeComPorts(serialCommPorts(), setupApiPortDevices())) {
        PortEntry entry;
        entry.name = QString::fromStdString(port.port);
        entry.maker = QString::fromStdString(port.maker);
        entry.product = QString::fromStdString(port.product);
        entry.serialNumber = QString::fromStdString(port.serialNumber);
        if (port.isUsb()) {
            entry.kind = PortEntry::Kind::UsbAdapter;
            entry.vendorId = port.usb.vendor;
            entry.productId = port.usb.product;
            if (!port.instance.empty())
                entry.identity =
                    QStringLiteral("instance/") + QString::fromStdString(port.instance);
        }
        ports << entry;
    }
    return ports;
}

QList<PortEntry> simulatorPorts()
{
    return {};
}
