// The headings dialog ("Überschriften bearbeiten"): the three lines printed under the
// headline of the diagram pages, each with the drop-down of its recent list.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/RilvexDoc.h"
#include "platform/Profile.h"
#include "platform/Prompts.h"
#include "settings/RecentVerwaltung.h"

namespace rilvex {

class UeberschriftenLogic {
 public:
  static constexpr int kLines = 3;

  UeberschriftenLogic(const std::array<std::string, kLines>& lines,
                      const CRecentVerwaltung& recent);

  // Lines 0 to 2 of the dialog, heading lines 1 to 3.
  const std::string& Line(int i) const { return lines_[Index(i)]; }
  void SetLine(int i, std::string text) { lines_[Index(i)] = std::move(text); }
  const std::array<std::string, kLines>& Lines() const { return lines_; }
  static std::string_view RecentList(int i);
  const std::vector<std::string>& Choices(int i) const { return choices_[Index(i)]; }
  // The drop-downs again, after a recent list was edited while the dialog is open.
  void RefreshChoices(const CRecentVerwaltung& recent);

  // 1098: the folder the file selection starts in, and the lines of another
  // measurement's edit state taken into the empty lines. False, changing nothing, when
  // the file cannot be read.
  static std::string ImportFolder(const Profile& profile, std::string_view currentDirectory);
  bool ImportFrom(const std::filesystem::path& zi4, Profile& profile);

  // OK: every list remembers its line and recent.txt is written.
  void Ok(CRecentVerwaltung& recent, Prompts& prompts);

 private:
  static std::size_t Index(int i) { return i >= 0 && i < kLines ? std::size_t(i) : 0; }

  std::array<std::string, kLines> lines_;
  std::array<std::vector<std::string>, kLines> choices_;
};

// Command 32788: on OK the lines are stored and the edit state written; true then.
bool EditHeadings(CRilvexDoc& doc, CRecentVerwaltung& recent, Prompts& prompts,
                  const std::function<bool(UeberschriftenLogic&)>& dialog);

}  // namespace rilvex
