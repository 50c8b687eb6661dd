// A profile that reads another one but keeps its own writes in memory: the batch tool
// reads the user's settings as the desktop program does and never changes them.
#pragma once

#include "platform/MemoryProfile.h"

namespace rilvex {

class OverlayProfile : public Profile {
 public:
  // `base` is borrowed and must outlive this profile.
  explicit OverlayProfile(const Profile& base) : base_(base) {}

  int GetInt(std::string_view section, std::string_view key, int fallback) const override {
    return written_.Contains(section, key) ? written_.GetInt(section, key, fallback)
                                           : base_.GetInt(section, key, fallback);
  }
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view fallback) const override {
    return written_.Contains(section, key) ? written_.GetString(section, key, fallback)
                                           : base_.GetString(section, key, fallback);
  }
  void SetInt(std::string_view section, std::string_view key, int value) override {
    written_.SetInt(section, key, value);
  }
  void SetString(std::string_view section, std::string_view key, std::string_view value) override {
    written_.SetString(section, key, value);
  }
  void RemoveSection(std::string_view section) override { written_.RemoveSection(section); }

 private:
  const Profile& base_;
  MemoryProfile written_;
};

}  // namespace rilvex
