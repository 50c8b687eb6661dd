#include "platform/LargeBlocks.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace rilvex {

void PreferLargePages(const void* data, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  constexpr std::uintptr_t kPage = 4096;
  constexpr std::size_t kSmallest = std::size_t{4} << 20;
  if (bytes < kSmallest) return;
  // The whole pages inside the block; the advice is a hint, its failure harmless.
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kPage - 1);
  if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
#else
  (void)data;
  (void)bytes;
#endif
}

}  // namespace rilvex
