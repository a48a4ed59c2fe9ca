#pragma once

#include <string_view>

// The order in which ports are offered, stable whatever order the system enumerates them in:
// by the text before the trailing digits, then by the number those digits make, of any
// length ("COM2" before "COM10", "ttyUSB2" before "ttyUSB10"). Only equal names tie.
bool naturalLess(std::string_view a, std::string_view b);
