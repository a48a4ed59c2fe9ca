#pragma once

#include <QString>

#include <cstdint>

// One port the port box offers: its name relative to /dev ("ttyUSB0", "pts/3") and what the
// system tells about the device behind it.
struct PortEntry {
    enum class Kind {
        BuiltIn,    // a serial port of the machine itself or of an unknown bus
        UsbAdapter, // a USB-serial adapter: the kind of cable that reaches a Zelvo module
        Simulator   // the pseudo-terminal of a running zelvo-sim
    };

    QString name;
    Kind kind = Kind::BuiltIn;
    QString maker;
    QString product;
    QString serialNumber;
    std::uint16_t vendorId = 0; // USB ids; 0 when not on USB
    std::uint16_t productId = 0;
    // What tells this adapter from any other whatever its port's name (AdapterIdentity.h; on
    // Windows the device's instance id); empty for a port that nothing identifies.
    QString identity;

    bool operator==(const PortEntry&) const = default;
};
