#pragma once

// The automatic connection's probe: the port there was closed, then the version query asked on
// each candidate port in turn, each one closed again when no version comes, until a module
// answers. The window shows the port under way and the result.

#include "DeviceResults.h"
#include "OpenOutcome.h"

#include <QFuture>
#include <QString>
#include <QStringList>

#include <functional>
#include <variant>
#include <vector>

class DeviceSession;

namespace module_probe {

// A port that gave no version, and what became of opening it (Opened: it did not answer).
struct Silent {
    QString port;
    OpenOutcome opened;
};
// A module answered on port, which stays open.
struct Found {
    QString port;
    FirmwareVersion version{};
};
// No port gave a version; all are closed.
struct NoneAnswered {};
// Cancelled between two ports or during one; all are closed.
struct Cancelled {};

} // namespace module_probe

struct ProbeResult {
    std::variant<module_probe::Found, module_probe::NoneAnswered, module_probe::Cancelled> end;
    std::vector<module_probe::Silent> silent; // in the order tried
};

// trying(i) is told before ports[i] is tried; cancelled() is asked before each port and after
// each answer (whoever cancels also ends the query under way with session.cancelPending()).
QFuture<ProbeResult> probeForModule(DeviceSession& session, QStringList ports,
                                    std::function<void(qsizetype index)> trying,
                                    std::function<bool()> cancelled);
