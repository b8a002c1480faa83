// How much memory the machine has, to refuse work that could never fit before allocating.
#pragma once

#include <cstdint>

namespace qel::imaging {

// Physical memory in bytes; 0 when it cannot be told.
std::uint64_t physicalMemoryBytes();

} // namespace qel::imaging
