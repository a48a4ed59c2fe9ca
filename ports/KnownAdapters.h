#pragma once

#include "PortEntry.h"

#include <QList>

#include <cstdint>
#include <span>

// The USB-serial adapters that connect a Zelvo module: those the package's udev rule
// (70-zelvo-usb-serial.rules) keeps ModemManager away from.
struct UsbId {
    std::uint16_t vendor;
    std::uint16_t product;
    const char* maker;
};

std::span<const UsbId> knownAdapters();

// The ports that automatic connection may send a query to, in the list's order: the known
// adapters and the simulators. Any other serial device might be harmed by a query, and opening it
// moves its DTR line, which resets many boards.
QList<PortEntry> autoConnectCandidates(const QList<PortEntry>& ports);
