// The dialogs that show a recent list: "Datensatz auswählen" picks an entry,
// "Auswahlliste bearbeiten" edits and deletes entries, "Bearbeiten" edits one entry,
// whose fields (for the lists of several lines) are joined by TAB.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Prompts.h"
#include "settings/RecentVerwaltung.h"

namespace rilvex {

// Dialog 165.
class DatensatzAuswahlLogic {
 public:
  DatensatzAuswahlLogic(const CRecentVerwaltung& recent, std::string_view list);
  // The stored entries in order; the empty choice of a drop-down is not one.
  const std::vector<std::string>& Entries() const { return entries_; }
  // OK with the selected row; without a selection OK acts as Cancel.
  std::optional<std::string> Ok(int selected) const;

 private:
  std::vector<std::string> entries_;
};

// Dialog 167: up to four fields of one entry.
class EintragBearbeitenLogic {
 public:
  static constexpr int kFields = 4;

  // `fields`: how many fields an entry of its list holds (1 for a single text).
  EintragBearbeitenLogic(std::string_view entry, int fields);
  const std::string& Field(int i) const { return fields_[Index(i)]; }
  void SetField(int i, std::string text);
  bool FieldEnabled(int i) const { return i >= 0 && i < used_; }
  // The fields trimmed, brackets as parentheses (as recent.txt keeps them), joined by TAB
  // without trailing empty fields; "" when all are empty.
  std::string Entry() const;

 private:
  static std::size_t Index(int i) { return i >= 0 && i < kFields ? std::size_t(i) : 0; }

  std::string fields_[kFields];
  int used_;
};

// Dialog 166, on a copy of one list until OK.
class AuswahllisteLogic {
 public:
  AuswahllisteLogic(const CRecentVerwaltung& recent, std::string list, int fieldsPerEntry = 1);

  const std::string& List() const { return list_; }
  const std::vector<std::string>& Entries() const { return entries_; }
  // "Eintrag bearbeiten" with exactly one row selected, "Einträge löschen" with any.
  static bool CanEdit(std::span<const int> selected) { return selected.size() == 1; }
  static bool CanDelete(std::span<const int> selected) { return !selected.empty(); }

  // The edit dialog for row `row`.
  EintragBearbeitenLogic Edit(int row) const;
  // Its result takes the row's place; an empty result removes the row, and a result equal
  // to another row removes that one.
  void Replace(int row, const EintragBearbeitenLogic& edited);
  void Delete(std::span<const int> rows);

  // OK: the list replaces the stored one and recent.txt is written; false when it could
  // not be (the user has been told).
  bool Ok(CRecentVerwaltung& recent, Prompts& prompts) const;

 private:
  std::string list_;
  int fieldsPerEntry_;
  std::vector<std::string> entries_;
};

}  // namespace rilvex
