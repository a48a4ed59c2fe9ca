#pragma once

#include <QStringList>

// The serial ports to offer, as names relative to /dev ("ttyUSB0", "pts/3"), or COM names on
// Windows: first the machine's serial hardware in natural order, then the ports of running
// simulators.
QStringList availablePorts();

// The two halves of that list. Listing the hardware opens device nodes and can take tens of
// milliseconds; the simulators' ports are a few small files.
QStringList hardwarePorts();
QStringList simulatorPorts();

// hardware followed by those simulator ports that it does not already hold.
QStringList mergePorts(QStringList hardware, const QStringList& simulators);
