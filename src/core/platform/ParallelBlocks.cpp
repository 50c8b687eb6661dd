#include "platform/ParallelBlocks.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace rilvex {

namespace {

// Below this a thread's start and the join of its results outweigh its share.
constexpr std::size_t kBytesPerBlock = std::size_t{4} << 20;
constexpr std::size_t kItemsPerBlock = 1024;

std::atomic<std::size_t> smallBlocks{0};  // ScopedSmallBlocks' count, 0 when none

// The cores this process may run on (taskset and containers narrow them), at least 1.
std::size_t Cores() {
#ifdef __linux__
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

ScopedSmallBlocks::ScopedSmallBlocks(std::size_t blocks) { smallBlocks = blocks; }
ScopedSmallBlocks::~ScopedSmallBlocks() { smallBlocks = 0; }

std::size_t BlocksFor(std::size_t bytes, std::size_t items) {
  if (const std::size_t blocks = smallBlocks) return std::clamp<std::size_t>(items, 1, blocks);
  static const std::size_t cores = Cores();
  return std::clamp<std::size_t>(std::min(bytes / kBytesPerBlock, items / kItemsPerBlock), 1,
                                 cores);
}

void RunBlocks(std::size_t blocks, const std::function<void(std::size_t)>& work) {
  if (blocks <= 1) {
    if (blocks == 1) work(0);
    return;
  }
  std::vector<std::exception_ptr> failures(blocks);
  const auto guarded = [&](std::size_t k) {
    try {
      work(k);
    } catch (...) {
      failures[k] = std::current_exception();
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(blocks - 1);
  try {
    for (std::size_t k = 1; k < blocks; ++k) threads.emplace_back(guarded, k);
  } catch (...) {
    // No thread to be had: the rest on this one.
    for (std::size_t k = threads.size() + 1; k < blocks; ++k) guarded(k);
  }
  guarded(0);
  for (std::thread& t : threads) t.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

}  // namespace rilvex
