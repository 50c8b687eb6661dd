// A profile held in memory: for tests, and for the batch tool, which must not touch
// the user's own settings.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <variant>

#include "platform/Profile.h"

namespace rilvex {

class MemoryProfile : public Profile {
 public:
  int GetInt(std::string_view section, std::string_view key, int fallback) const override;
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view fallback) const override;
  void SetInt(std::string_view section, std::string_view key, int value) override;
  void SetString(std::string_view section, std::string_view key, std::string_view value) override;
  void RemoveSection(std::string_view section) override;

  bool Contains(std::string_view section, std::string_view key) const;

 private:
  using Value = std::variant<int, std::string>;
  std::map<std::pair<std::string, std::string>, Value> entries_;
};

}  // namespace rilvex
