// The two dialogs behind the texts of a printed sheet: the measurement's header data
// ("Messungskopfdaten bearbeiten") and the header and footer texts of the printout
// ("Kopf- und Fußtexte "). The Qt dialogs show these texts and pass the input on.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "document/RilvexDoc.h"
#include "editstate/EditStateValues.h"
#include "platform/Profile.h"
#include "platform/Prompts.h"
#include "settings/RecentVerwaltung.h"

namespace rilvex {

// Dialog 190: eight label and value rows of the measurement's header data.
class MessungskopfdatenLogic {
 public:
  static constexpr int kRows = 8;

  explicit MessungskopfdatenLogic(std::string_view kopfdaten);

  const std::string& Label(int row) const { return rows_[Index(row)].first; }
  const std::string& Value(int row) const { return rows_[Index(row)].second; }
  // The rows past the named items are read-only.
  static bool Editable(int row) { return row >= 0 && row < kHeaderItemsNamed; }
  void SetValue(int row, std::string value);
  bool Labelled() const { return labelled_; }

  // The new header data: label and value (or the value alone) of every row, joined by "¿".
  std::string Ok() const;

 private:
  static std::size_t Index(int row) { return row >= 0 && row < kRows ? std::size_t(row) : 0; }

  std::array<std::pair<std::string, std::string>, kRows> rows_;
  bool labelled_ = false;
};

// Command 32813 is offered for the drives of the three header-item layouts.
bool CanEditHeaderData(int formatType);
// On OK the text is stored as the header data; true then.
bool EditHeaderData(CBearbeitungsstand& state,
                    const std::function<bool(MessungskopfdatenLogic&)>& dialog);

// Dialog 163: the 27 header and footer fields of the printout.
class KopfFussTexteLogic {
 public:
  static constexpr int kFields = static_cast<int>(kHeaderFooterFields);
  // The three multi-line lists, each filling a group of fields.
  enum class Group { Client, Contractor, Project };  // 1104 1105 1106

  KopfFussTexteLogic(std::span<const std::string> fields, bool hasSpeedValues,
                     const CRecentVerwaltung& recent);
  // From the stored text of the fields.
  KopfFussTexteLogic(std::string_view kopffussdaten, bool hasSpeedValues,
                     const CRecentVerwaltung& recent);

  const std::string& Field(int i) const { return fields_[Index(i)]; }
  void SetField(int i, std::string text) { fields_[Index(i)] = std::move(text); }
  // The mean speed is typed only for drives without speed values.
  bool FieldEnabled(int i) const { return i != kMeanSpeed || !hasSpeedValues_; }
  const std::array<std::string, kFields>& Fields() const { return fields_; }
  // The recent list a field's drop-down offers; empty for a plain edit field.
  static std::string_view RecentList(int field);
  const std::vector<std::string>& Choices(int field) const { return choices_[Index(field)]; }

  // A group's recent entries, each its fields joined by TAB.
  static std::string_view GroupList(Group group);
  std::vector<std::string> GroupChoices(Group group) const;
  void ChooseGroupEntry(Group group, std::string_view entry);
  // How many fields an entry of the group's list holds.
  static int GroupFieldCount(Group group);
  // The drop-downs again, after a recent list was edited while the dialog is open.
  void RefreshChoices(const CRecentVerwaltung& recent);

  // 1098: the folder the file selection starts in, and taking the fields of another
  // measurement's edit state into the empty fields. False, changing nothing, when the
  // file cannot be read.
  static std::string ImportFolder(const Profile& profile, std::string_view currentDirectory);
  bool ImportFrom(const std::filesystem::path& zi4, Profile& profile);

  // OK: the fields cleaned, the recent lists remembered and saved; the fields' new
  // stored text.
  std::string Ok(CRecentVerwaltung& recent, Prompts& prompts);

 private:
  static std::size_t Index(int i) { return i >= 0 && i < kFields ? std::size_t(i) : 0; }
  static std::vector<int> GroupFields(Group group);

  std::array<std::string, kFields> fields_;
  std::array<std::vector<std::string>, kFields> choices_;
  std::array<std::vector<std::string>, 3> groupChoices_;
  bool hasSpeedValues_;
};

// Command 32816: on OK the fields are stored and the edit state written; true then.
bool EditHeaderFooterTexts(CRilvexDoc& doc, CRecentVerwaltung& recent, Prompts& prompts,
                           const std::function<bool(KopfFussTexteLogic&)>& dialog);

}  // namespace rilvex
