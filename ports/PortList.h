#pragma once

#include "PortEntry.h"

#include <QList>
#include <QString>

// The serial ports to offer, as names relative to /dev ("ttyUSB0", "pts/3"), or COM names on
// Windows: first the machine's serial hardware in natural order ("ttyS2" before "ttyS10"), then
// the ports of running simulators. Listing the hardware opens device nodes and can take tens of
// milliseconds: call it beside the GUI thread.
QList<PortEntry> availablePorts();

// The two halves of that list.
QList<PortEntry> hardwarePorts();
QList<PortEntry> simulatorPorts();

// hardware followed by those simulator ports whose names it does not already hold.
QList<PortEntry> mergePorts(QList<PortEntry> hardware, const QList<PortEntry>& simulators);
