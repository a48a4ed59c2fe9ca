/*
 * Tries the candidate ports in order until one gives a version, collecting the ones that did not.
 */
#include "ModuleProbe.h"

#include "DeviceSession.h"
#include "FutureCoroutine.h"

#include <utility>

QFuture<ProbeResult> probeForModule(DeviceSession& session, QStringList ports,
                                    std::function<void(qsizetype index)> trying,
                                    std::function<bool()> cancelled)
{
    using namespace module_probe;
    // The result starts as NoneAnswered, which therefore also stands for an empty port list.
    ProbeResult result{NoneAnswered{}, {}};
    co_await session.closePort();
    for (qsizetype i = 0; i < ports.size(); ++i) {
        if (cancelled()) {
            result.end = Cancelled{};
            co_return result;
        }
        trying(i);
        const OpenResult opened = co_await session.openPort(ports[i]);
        // Asked before opened.ok is looked at: a cancellation wins over a version that arrived
        // with it, and the port is not listed as silent.
        if (cancelled()) {
            // A version that came meanwhile leaves its port open.
            co_await session.closePort();
            result.end = Cancelled{};
            co_return result;
        }
        if (opened.ok) {
            result.end = Found{ports[i], opened.bytes};
            co_return result;
        }
        // Without a reported outcome of the opening, a default OpenOutcome is recorded.
        result.silent.push_back({ports[i], opened.opened.value_or(OpenOutcome{})});
    }
    co_return result;
}
