// The per-user profile: integers and strings by section and key. The UI keeps it in
// QSettings under "Quarvo GmbH"/"Rilvex", one group per section; "\\" in a section
// name separates subsections. Strings are Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace rilvex {

class Profile {
 public:
  virtual ~Profile() = default;

  // `fallback` when the entry is missing or does not hold an integer.
  virtual int GetInt(std::string_view section, std::string_view key, int fallback) const = 0;
  virtual std::string GetString(std::string_view section, std::string_view key,
                                std::string_view fallback) const = 0;
  virtual void SetInt(std::string_view section, std::string_view key, int value) = 0;
  virtual void SetString(std::string_view section, std::string_view key,
                         std::string_view value) = 0;
  // The section with all its subsections.
  virtual void RemoveSection(std::string_view section) = 0;
};

}  // namespace rilvex
