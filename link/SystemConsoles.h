#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// The kernel's consoles: the terminals it writes its messages to and may take a login on
// (console=ttyS0 on its command line), which no frame may go to. /proc/consoles lists them one
// a line, the device number last: "ttyS0                -W- (EC  p a)    4:64".

// The device numbers of the lines of consolesText; a line that ends in none is skipped.
std::vector<dev_t> consoleDevices(std::string_view consolesText);

// The text of /proc/consoles; empty when it cannot be read, and then no console is known.
std::string systemConsolesText();
