/*
 * Keeps a profile in one ordered map from the pair of section and key to a value that is either an
 * integer or a string. A set replaces the old value and its type too, and a get of the other type
 * gives the fallback.
 */
#include "platform/MemoryProfile.h"

namespace rilvex {

namespace {

std::pair<std::string, std::string> KeyOf(std::string_view section, std::string_view key) {
  return {std::string(section), std::string(key)};
}

}  // namespace

int MemoryProfile::GetInt(std::string_view section, std::string_view key, int fallback) const {
  const auto it = entries_.find(KeyOf(section, key));
  if (it == entries_.end()) return fallback;
  // Nothing is converted: an entry set as the string "12" still gives the fallback here.
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : fallback;
}

std::string MemoryProfile::GetString(std::string_view section, std::string_view key,
                                     std::string_view fallback) const {
  const auto it = entries_.find(KeyOf(section, key));
  if (it == entries_.end()) return std::string(fallback);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(fallback);
}

void MemoryProfile::SetInt(std::string_view section, std::string_view key, int value) {
  entries_[KeyOf(section, key)] = value;
}

void MemoryProfile::SetString(std::string_view section, std::string_view key,
                              std::string_view value) {
  entries_[KeyOf(section, key)] = std::string(value);
}

void MemoryProfile::RemoveSection(std::string_view section) {
  // The separator keeps like-named neighbours: removing "A" takes "A" and "A\B" but leaves "AB".
  const std::string prefix = std::string(section) + "\\";
  std::erase_if(entries_, [&](const auto& entry) {
    const std::string& name = entry.first.first;
    return name == section || name.starts_with(prefix);
  });
}

// True for an entry of either type, so OverlayProfile takes a written entry even when it then
// yields the fallback.
bool MemoryProfile::Contains(std::string_view section, std::string_view key) const {
  return entries_.contains(KeyOf(section, key));
}

}  // namespace rilvex
