// The store of recently typed entries: one named list per input field, newest first,
// kept in recent.txt in the user's application-data folder. Also the short list of
// recent exceedance remarks, which lives in the profile.
#pragma once

#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Profile.h"
#include "platform/Prompts.h"

namespace rilvex {

class CRecentVerwaltung {
 public:
  static constexpr std::size_t kMaxEntries = 26;

  // Remembers the path and reads the file, creating it empty when it is missing; a
  // file that cannot be created is reported as "Fehler 3377".
  bool Load(const std::filesystem::path& path, Prompts& prompts);
  // Writes every list; a file that cannot be written is reported as "Fehler 1211"
  // and left as it was.
  bool Save(Prompts& prompts) const;

  // The list becomes: `current` without trailing white space when not empty, then every
  // previous entry that differs from it and is not empty, in order, up to 26 entries.
  // The previous entries are what a drop-down list shows or any list of texts.
  void Remember(std::string_view name, std::string_view current,
                std::span<const std::string> previous);
  // The entries to offer; a list never stored gives one empty entry.
  std::vector<std::string> Fill(std::string_view name) const;

  bool IsLoaded() const { return loaded_; }
  const std::filesystem::path& Path() const { return path_; }
  // The stored value of a list (entries joined by 0xBF).
  std::string Value(std::string_view name) const;

 private:
  std::filesystem::path path_;
  std::map<std::string, std::string, std::less<>> lists_;
  bool loaded_ = false;
};

// The recent exceedance remarks of the profile, newest first.
std::vector<std::string> RecentRemarks(const Profile& profile);
// Puts `remark` (line breaks already as markers) first, keeps up to 10 entries.
void RememberRemark(Profile& profile, std::string_view remark);

// The folder for recent.txt: "Rilvex4" in `applicationData`, created when missing; a
// recent.txt of "Rilvex3" there is copied over once, never over an existing one.
// Returns the path of recent.txt.
std::filesystem::path PrepareRecentFile(const std::filesystem::path& applicationData);

// The user's roaming application-data folder: %APPDATA% on Windows, the XDG data home
// elsewhere ($XDG_DATA_HOME, else ~/.local/share). Empty when it cannot be determined.
std::filesystem::path RoamingApplicationData();

}  // namespace rilvex
