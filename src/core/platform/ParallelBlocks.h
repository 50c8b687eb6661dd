// A large file is cut into blocks parsed side by side on the cores; a small one is one
// block, where threads would cost more than they give.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace rilvex {

// How many blocks a file of `bytes` with `items` lines (or records) is worth: one per few
// megabytes and thousand items, at most one per core.
std::size_t BlocksFor(std::size_t bytes, std::size_t items = SIZE_MAX);

// For tests of the seams: while it lives, files of any size are cut into up to `blocks`
// blocks of as little as one item each.
class ScopedSmallBlocks {
 public:
  explicit ScopedSmallBlocks(std::size_t blocks);
  ~ScopedSmallBlocks();
  ScopedSmallBlocks(const ScopedSmallBlocks&) = delete;
  ScopedSmallBlocks& operator=(const ScopedSmallBlocks&) = delete;
};

// Runs work(k) for every k below `blocks`, each on a thread of its own (the caller's for
// the first), and returns when all are done. An exception of a block is thrown here.
void RunBlocks(std::size_t blocks, const std::function<void(std::size_t)>& work);

}  // namespace rilvex
