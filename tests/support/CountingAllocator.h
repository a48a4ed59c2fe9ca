#pragma once

#include <cstddef>

// Heap allocations made by the calling thread since it started; counted by the global
// operator new replaced in CountingAllocator.cpp.
std::size_t allocationsOnThisThread();
