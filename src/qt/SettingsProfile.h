// The per-user profile in QSettings: organisation "Quarvo GmbH", application "Rilvex",
// one group per section (subsections nested as groups).
#pragma once

#include <QSettings>
#include <memory>

#include "platform/Profile.h"

namespace rilvex {

class SettingsProfile : public Profile {
 public:
  SettingsProfile();
  // For tests: settings kept elsewhere.
  explicit SettingsProfile(std::unique_ptr<QSettings> settings);
  ~SettingsProfile() override;

  int GetInt(std::string_view section, std::string_view key, int fallback) const override;
  std::string GetString(std::string_view section, std::string_view key,
                        std::string_view fallback) const override;
  void SetInt(std::string_view section, std::string_view key, int value) override;
  void SetString(std::string_view section, std::string_view key, std::string_view value) override;
  void RemoveSection(std::string_view section) override;

  // Whether its file may be written: absent, or a plain file of the user's with no
  // second name, reached by no link but the user's own. Qt would write through any link
  // and replace whatever file is there.
  bool MayWrite() const;
  QString FileName() const { return settings_->fileName(); }

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace rilvex
