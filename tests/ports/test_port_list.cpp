// The port list offers the machine's serial ports first and running simulators' ports after.
// Each test has a simulator registry of its own: simulators running elsewhere on the machine
// must not change what it sees.

#include "PortList.h"
#include "PtyPair.h"
#include "ScratchRuntimeDirectory.h"
#include "SimulatorRegistry.h"

#include <QSerialPortInfo>

#include <gtest/gtest.h>

TEST(PortList, SimulatorPortsFollowTheHardwareAndLeaveWithTheirSimulator)
{
    const ScratchRuntimeDirectory registry;
    PtyPair pty;
    const QString simulated = QString::fromStdString(pty.portName());
    ASSERT_TRUE(simulator_ports::registerPort(pty.portName()));
    const QStringList listed = availablePorts();
    simulator_ports::unregisterPort();

    const qsizetype hardware = QSerialPortInfo::availablePorts().size();
    ASSERT_EQ(listed.size(), hardware + 1);
    EXPECT_EQ(listed.back(), simulated);
    for (const QString& port : listed)
        EXPECT_FALSE(port.startsWith(u'/')) << port.toStdString(); // names relative to /dev
    EXPECT_FALSE(availablePorts().contains(simulated));
}

TEST(PortList, OrderIsStable)
{
    const ScratchRuntimeDirectory registry;
    EXPECT_EQ(availablePorts(), availablePorts());
}
