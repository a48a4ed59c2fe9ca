#pragma once

// A device session on the system's serial port, against an unpaced simulator whose clock
// stands still unless the test moves it, the session's time the same and its ticks given by
// hand; its link waits the short test timing unless given another.

#include "DeviceSession.h"
#include "Executors.h"
#include "ManualClock.h"
#include "ManualTicks.h"
#include "SimulatedDevice.h"

#include <QStringList>

#include <algorithm>
#include <memory>

class SessionFixture {
public:
    explicit SessionFixture(Executor executor, LinkTiming linkTiming = shortLinkTiming())
        : device(clock.simulator())
    {
        device.start();
        session = std::make_unique<DeviceSession>(
            makeExecutor(executor, makeSystemSerialPort(), linkTiming),
            pacing.give(clock.steady()));
        ticks = pacing.readout;
    }
    ~SessionFixture() { session.reset(); }

    QString port() const { return QString::fromStdString(device.portName()); }

    // The bytes at address in the device's RAM, as a live read there answers them.
    LiveWindowBytes ramAt(std::uint16_t address) const
    {
        const sim::Ram ram = device.ram();
        LiveWindowBytes window{};
        std::copy_n(ram.begin() + address, window.size(), window.begin());
        return window;
    }

    std::size_t frames() const { return device.receivedFrames().size(); }

    // "command address count" of each request the device received, from the first-th on.
    QStringList requestsSince(std::size_t first) const
    {
        const auto received = device.receivedFrames();
        QStringList requests;
        for (std::size_t i = first; i < received.size(); ++i) {
            const std::vector<std::uint8_t>& frame = received[i];
            requests << QStringLiteral("%1 %2 %3")
                            .arg(frame.at(1))
                            .arg(frame.at(2) << 8 | frame.at(3))
                            .arg(frame.at(4));
        }
        return requests;
    }

    ManualClock clock;
    sim::SimulatedDevice device;
    HandPacing pacing;
    ManualTicks* ticks = nullptr; // the live readout's, owned by the session
    std::unique_ptr<DeviceSession> session;
};
