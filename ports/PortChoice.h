#pragma once

#include "PortEntry.h"

#include <QList>
#include <QString>

// The item the port box selects in a fresh list: the port it showed before, when still listed;
// else the adapter last connected through (lastAdapter, its identity), when present; else the
// first USB-serial adapter, ahead of the machine's built-in UARTs, which are never the Zelvo
// cable; else the first port. -1 for an empty list.
qsizetype preselectedPort(const QList<PortEntry>& ports, const QString& shownBefore,
                          const QString& lastAdapter = {});
