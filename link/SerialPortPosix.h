#pragma once

#include "SerialPort.h"

#include <functional>
#include <memory>
#include <string>

// The POSIX serial port, with where it learns the kernel's consoles from: systemConsolesText()
// (SystemConsoles.h) for makeSystemSerialPort, a text of their own in the tests.
std::unique_ptr<SerialPort> makePosixSerialPort(std::function<std::string()> consolesText);
