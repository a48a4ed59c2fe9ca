#pragma once

#include "PortEntry.h"

#include <QString>

// What the port box's tooltip tells about a port: maker, product and serial number as far as
// the system knows them, one a line; for a simulator, that it is one. Empty when nothing is
// known.
QString portDetails(const PortEntry& port);
