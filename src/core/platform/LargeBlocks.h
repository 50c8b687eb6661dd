// Memory blocks of a whole file's size: the bytes, the line list, the records.
#pragma once

#include <cstddef>

namespace rilvex {

// Maps the whole block at once, before it is first written: one call instead of a page
// fault for every 4 KB page. Large pages are not asked for: with the system's usual
// setting their faults wait for memory to be compacted, which on a busy machine made
// the kernel time of a 5,000,000-point file vary tenfold and grow faster than the file.
// Nothing happens for small blocks or where the system has no such call; the block's
// memory is only committed sooner than it would be.
void PreferLargePages(const void* data, std::size_t bytes);

}  // namespace rilvex
