// The simulator needs a pseudo-terminal and runs only on POSIX systems; from Windows it is
// reached through a virtual port pair, whose ports the hardware list holds.

#include "PortList.h"

QStringList simulatorPorts()
{
    return {};
}
