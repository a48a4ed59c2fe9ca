#pragma once

#include "PortEntry.h"

#include <QHash>
#include <QString>

// What tells a USB-serial adapter from any other on Linux, whatever name its port has this time:
// the name udev gives it in /dev/serial/by-id, made of its maker, product and serial number;
// failing that, its USB ids and serial number. Empty for a port that nothing identifies: a
// built-in UART, a simulator's pseudo-terminal, or an adapter with neither, whose ttyUSBn number
// is handed out anew at each plugging.
QString adapterIdentity(const PortEntry& port, const QString& byIdName);

// The links in folder (/dev/serial/by-id) by the port each leads to, relative to /dev:
// "ttyUSB0" → "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0". Empty when there is no folder.
QHash<QString, QString> byIdNames(const QString& folder);
