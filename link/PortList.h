#pragma once

#include <QStringList>

// The serial ports to offer, as names relative to /dev ("ttyUSB0", "pts/3"): first the
// machine's serial hardware in the system's order, then the ports of running simulators.
QStringList availablePorts();
