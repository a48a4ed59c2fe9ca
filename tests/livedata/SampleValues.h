#pragma once

#include "LiveRead.h"

#include <cmath>

// The values of the i-th of a run of samples: every value moves from one to the next, and every
// third has no engine speed, as the window at 72 reads none.
inline LiveNumbers valuesOf(int i)
{
    LiveNumbers values;
    for (std::size_t v = 0; v < LiveValueCount; ++v)
        values[v] = std::sin(i * 0.7 + double(v));
    if (i % 3 == 2)
        values[std::size_t(LiveValue::Rpm)].reset();
    return values;
}
