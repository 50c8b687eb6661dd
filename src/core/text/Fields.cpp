/*
 * Cuts a text at separators or between bracket strings, either to fetch one piece by number or to
 * gather many in one pass. The single-piece functions search from the start of the text on each
 * call and return copies. The gathering ones return views into the caller's text, which must
 * outlive them. Both splitters compare eight bytes at once and finish the tail byte by byte.
 */
#include "text/Fields.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace rilvex {

std::string FieldAt(std::string_view text, char separator, int n) {
  return FieldAtSeparator(text, std::string_view(&separator, 1), n);
}

void SplitFields(std::string_view text, char separator, std::vector<std::string_view>& fields) {
  fields.clear();
  std::size_t start = 0;
  // Ends the current field before `at` and starts the next one behind the separator, so the calls
  // must come in ascending order.
  auto cut = [&](std::size_t at) {
    fields.push_back(text.substr(start, at - start));
    start = at + 1;
  };
  // Eight bytes at a time: the separator's places in a word, found exactly (no carry
  // crosses a byte), then taken from the lowest up.
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  // The multiplication copies the separator into all eight bytes of the word.
  const std::uint64_t pattern = 0x0101010101010101ULL * static_cast<unsigned char>(separator);
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t word;
    // A copy, because the text need not be aligned for a 64-bit read.
    std::memcpy(&word, text.data() + i, sizeof word);
    const std::uint64_t x = word ^ pattern;  // a zero byte where the separator is
    // Adding 0x7F to a byte's low seven bits sets its top bit unless they are all zero; the sum is
    // at most 0xFE, so nothing carries over. After the complement a zero byte leaves 0x80 and
    // every other byte leaves 0.
    std::uint64_t hits = ~(((x & kLow7) + kLow7) | x | kLow7);
    // Here the lowest bits do not hold the first character, so bit order would give the wrong
    // places.
    if constexpr (std::endian::native != std::endian::little) {
      for (std::size_t k = i; k < i + 8; ++k)
        if (text[k] == separator) cut(k);
      continue;
    }
    while (hits != 0) {
      // A hit in the third byte is bit 23, and 23 / 8 gives offset 2.
      cut(i + static_cast<std::size_t>(std::countr_zero(hits)) / 8);
      hits &= hits - 1;
    }
  }
  for (; i < text.size(); ++i)
    if (text[i] == separator) cut(i);
  // The rest always counts as a field, so an empty text gives one empty field and "a;" gives two.
  fields.push_back(text.substr(start));
}

std::size_t SplitFirstFields(std::string_view text, char separator,
                             std::span<std::string_view> fields) {
  const std::size_t capacity = fields.size();
  std::size_t count = 0;
  std::size_t start = 0;
  // Taken from the lowest up, as in SplitFields; false once the fields are full.
  auto cut = [&](std::size_t at) {
    if (count == capacity) return false;
    fields[count++] = std::string_view(text.data() + start, at - start);
    start = at + 1;
    return true;
  };
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  const std::uint64_t pattern = 0x0101010101010101ULL * static_cast<unsigned char>(separator);
  std::size_t i = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + 8 <= text.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, sizeof word);
      const std::uint64_t x = word ^ pattern;
      for (std::uint64_t hits = ~(((x & kLow7) + kLow7) | x | kLow7); hits != 0; hits &= hits - 1) {
        // This separator ends a field that no longer fits; the first `capacity` fields are already
        // filled.
        if (!cut(i + static_cast<std::size_t>(std::countr_zero(hits)) / 8)) return capacity + 1;
      }
    }
  }
  for (; i < text.size(); ++i) {
    if (text[i] == separator && !cut(i)) return capacity + 1;
  }
  // With room for two, "a;b;c" fills both at its separators and returns 3 here, while "a;b" still
  // has room for its rest and returns 2.
  if (count == capacity) return capacity + 1;
  fields[count++] = text.substr(start);
  return count;
}

std::string FieldAtSeparator(std::string_view text, std::string_view separator, int n) {
  if (n < 0) return {};
  if (separator.empty()) return n == 0 ? std::string(text) : std::string();
  std::size_t start = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t hit = text.find(separator, start);
    if (hit == std::string_view::npos) return {};
    start = hit + separator.size();
  }
  const std::size_t end = text.find(separator, start);
  // npos as the length takes everything to the end of the text.
  return std::string(text.substr(start, end == std::string_view::npos ? end : end - start));
}

int FieldCount(std::string_view text, std::string_view separator) {
  if (separator.empty()) return 1;
  int count = 1;
  // The search resumes behind the whole separator: ";;;" split at ";;" has one hit and counts 2.
  for (std::size_t hit = text.find(separator); hit != std::string_view::npos;
       hit = text.find(separator, hit + separator.size())) {
    ++count;
  }
  return count;
}

std::string GroupAt(std::string_view text, std::string_view open, std::string_view close, int n) {
  // An empty opening string would match at every position.
  if (n < 0 || open.empty() || close.empty()) return {};
  for (std::size_t at = text.find(open); at != std::string_view::npos;
       at = text.find(open, at + 1)) {
    const std::size_t body = at + open.size();
    const std::size_t end = text.find(close, body);
    // Without a closing string after this body, no later body has one either.
    if (end == std::string_view::npos) return {};
    if (n-- == 0) return std::string(text.substr(body, end - body));
  }
  return {};
}

std::vector<std::string_view> AllGroups(std::string_view text, std::string_view open,
                                        std::string_view close) {
  std::vector<std::string_view> groups;
  if (open.empty() || close.empty()) return groups;
  // The first closing string at or after the previous body serves every later body
  // that starts before it, so nested groups do not search again.
  std::size_t end = std::string_view::npos;
  for (std::size_t at = text.find(open); at != std::string_view::npos;
       at = text.find(open, at + 1)) {
    const std::size_t body = at + open.size();
    // In "[a[b]c]" the first body starts at 1 and finds the end at 4; the second starts at 3 and
    // reuses it.
    if (end == std::string_view::npos || end < body) end = text.find(close, body);
    if (end == std::string_view::npos) break;
    groups.push_back(text.substr(body, end - body));
  }
  return groups;
}

}  // namespace rilvex
