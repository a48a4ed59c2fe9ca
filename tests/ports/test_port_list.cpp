// The port list offers the machine's serial ports first and running simulators' ports after,
// as they are at the moment of asking. Each test has a simulator registry of its own: simulators
// running elsewhere on the machine must not change what it sees.

#include "HolderProcess.h"
#include "PortList.h"
#include "PtyPair.h"
#include "ScratchRuntimeDirectory.h"
#include "SimulatorRegistry.h"

#include <QSerialPortInfo>

#include <gtest/gtest.h>

#include <fstream>

namespace {

QStringList namesOf(const QList<PortEntry>& ports)
{
    QStringList names;
    for (const PortEntry& port : ports)
        names << port.name;
    return names;
}

} // namespace

TEST(PortList, SimulatorPortsFollowTheHardwareAndLeaveWithTheirSimulator)
{
    const ScratchRuntimeDirectory registry;
    PtyPair pty;
    const QString simulated = QString::fromStdString(pty.portName());
    ASSERT_TRUE(simulator_ports::registerPort(pty.portName()));
    const QList<PortEntry> listed = availablePorts();
    simulator_ports::unregisterPort();

    const qsizetype hardware = QSerialPortInfo::availablePorts().size();
    ASSERT_EQ(listed.size(), hardware + 1);
    EXPECT_EQ(listed.back().name, simulated);
    EXPECT_EQ(listed.back().kind, PortEntry::Kind::Simulator);
    for (const PortEntry& port : listed)
        EXPECT_FALSE(port.name.startsWith(u'/')) << port.name.toStdString(); // relative to /dev
    EXPECT_FALSE(namesOf(availablePorts()).contains(simulated));
}

// An entry that names a terminal whose master side its process does not hold (a shell's own
// pts) is no simulator: offered, automatic connection would send frames to someone's terminal.
TEST(PortList, TerminalThatNoSimulatorServesIsNotOffered)
{
    const ScratchRuntimeDirectory registry;
    const PtyPair pty;
    const HolderProcess shell(pty.slavePath());
    ASSERT_GT(shell.pid(), 0);
    ASSERT_FALSE(simulator_ports::registryDirectory().empty());
    std::ofstream(registry.entry(shell.pid())) << pty.portName() << '\n';
    EXPECT_FALSE(namesOf(availablePorts()).contains(QString::fromStdString(pty.portName())));
}

TEST(PortList, OrderIsStable)
{
    const ScratchRuntimeDirectory registry;
    EXPECT_EQ(availablePorts(), availablePorts());
}

TEST(PortList, HardwareKeepsItsOrderAndSimulatorsAddOnlyNewNames)
{
    const auto port = [](const char* name, PortEntry::Kind kind) {
        PortEntry entry;
        entry.name = name;
        entry.kind = kind;
        return entry;
    };
    const QList<PortEntry> hardware = {port("ttyS0", PortEntry::Kind::BuiltIn),
                                       port("ttyUSB0", PortEntry::Kind::UsbAdapter)};
    const QList<PortEntry> merged =
        mergePorts(hardware, {port("pts/3", PortEntry::Kind::Simulator),
                              port("ttyUSB0", PortEntry::Kind::Simulator)});
    EXPECT_EQ(namesOf(merged), (QStringList{"ttyS0", "ttyUSB0", "pts/3"}));
    EXPECT_EQ(merged[1].kind, PortEntry::Kind::UsbAdapter);
}
