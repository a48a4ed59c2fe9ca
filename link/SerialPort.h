#pragma once

#include "CommTimeouts.h"
#include "OpenOutcome.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// The transport under the frame link: one serial port, opened exclusively at 19200 baud,
// 8 data bits, no parity, one stop bit, raw, as a three-wire line: no hardware or software flow
// control, modem-control lines ignored, DTR and RTS asserted. Implementations: the system's
// serial port (one file per OS) and in-memory fakes in the tests. No call allocates once the
// port is open.
class SerialPort {
public:
    enum class Purge { ReceiveAbort, TransmitAbort };

    virtual ~SerialPort() = default;

    // Opens the port named name exclusively and applies the line settings, saving the
    // previous ones. On POSIX systems a bare name is a node under /dev ("ttyUSB0", "pts/3")
    // and an absolute path is taken as it is; on Windows a name is a device ("COM5", also
    // as "\\.\COM5"). On failure touches nothing and tells why: no such port; no serial port
    // (a terminal that is none, such as tty, console, ptmx or a virtual console, or a device
    // such as NUL or CON, included); the kernel's console (on POSIX systems, any terminal that
    // /proc/consoles lists, under any name or link); no permission; busy, held by another
    // program. A port that another program visibly holds (a lock, or a descriptor we may see)
    // or that is the kernel's console is not even opened: opening moves its DTR line. Must not
    // be open.
    virtual OpenOutcome open(std::string_view name) = 0;

    // Restores the saved line settings and closes. Does nothing when not open.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual CommTimeouts timeouts() const = 0;
    virtual void setTimeouts(const CommTimeouts& timeouts) = 0;

    // Write and read with the time-outs above. Both return the number of bytes moved,
    // 0 when closed or once the device is gone.
    virtual std::size_t write(const std::uint8_t* bytes, std::size_t length) = 0;
    virtual std::size_t read(std::uint8_t* bytes, std::size_t capacity) = 0;

    // Cancels pending transfers. Never discards bytes the device has already sent.
    virtual void purge(Purge what) = 0;

    // Discards every byte received and not yet read, without waiting for the line to go quiet.
    virtual void flushInput() = 0;

    // True once any call since open found the device gone (adapter unplugged, line hung
    // up). Cleared only by the next successful open, never by a later healthy call.
    virtual bool deviceGone() const = 0;
};

// The serial port of the operating system we run on.
std::unique_ptr<SerialPort> makeSystemSerialPort();
