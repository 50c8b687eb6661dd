// Memory blocks of a whole file's size: the bytes, the line list, the records.
#pragma once

#include <cstddef>

namespace rilvex {

// Asks the system to back the block with large pages where it can: a file of 50 MB then
// costs a few dozen page faults at first touch, not tens of thousands. Call it before
// the block is first written. Nothing happens for small blocks or where there are none.
void PreferLargePages(const void* data, std::size_t bytes);

}  // namespace rilvex
