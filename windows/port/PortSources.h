#pragma once

#include "PortEntry.h"
#include "PortList.h"

#include <QList>
#include <QSettings>

#include <functional>
#include <memory>

// Where the port window lists ports and keeps the adapter last connected through: the
// machine's ports and the user's settings, or a test's own.
struct PortSources {
    // Called beside the GUI thread.
    std::function<QList<PortEntry>()> list = availablePorts;
    // Null: the user's settings (LastAdapter::userStore).
    std::shared_ptr<QSettings> store;
};
