/*
 * Works on copies of the entries of a recent list, so that the store changes only when the list
 * editor's Ok is called. In that editor an entry leaves through Edit, which splits it into its
 * TAB-joined fields; SetField changes them, and Replace joins them again through Entry and puts
 * the result back at the given row. Rows count in the current entries, so row numbers taken before
 * a Replace or Delete that removed something no longer fit.
 */
#include "settings/AuswahllisteLogic.h"

#include <algorithm>

#include "text/Fields.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

std::vector<std::string> StoredEntries(const CRecentVerwaltung& recent, std::string_view list) {
  std::vector<std::string> entries = recent.Fill(list);
  // Fill answers an unknown list with one empty entry, which must not become a row here.
  std::erase_if(entries, [](const std::string& e) { return TrimRightCSpace(e).empty(); });
  return entries;
}

}  // namespace

DatensatzAuswahlLogic::DatensatzAuswahlLogic(const CRecentVerwaltung& recent, std::string_view list)
    : entries_(StoredEntries(recent, list)) {}

std::optional<std::string> DatensatzAuswahlLogic::Ok(int selected) const {
  if (selected < 0 || static_cast<std::size_t>(selected) >= entries_.size()) return std::nullopt;
  return entries_[static_cast<std::size_t>(selected)];
}

EintragBearbeitenLogic::EintragBearbeitenLogic(std::string_view entry, int fields)
    // An entry with more fields than its list holds keeps them, up to four.
    : used_(std::clamp(std::max(fields, FieldCount(entry, "\t")), 1, kFields)) {
  for (int i = 0; i < used_; ++i) fields_[Index(i)] = FieldAt(entry, '\t', i);
}

void EintragBearbeitenLogic::SetField(int i, std::string text) {
  // The check also keeps a number out of range from writing to field 0, where Index would send it.
  if (FieldEnabled(i)) fields_[Index(i)] = std::move(text);
}

std::string EintragBearbeitenLogic::Entry() const {
  std::string entry;
  bool any = false;
  for (int i = 0; i < used_; ++i) {
    // A TAB would split the field in two.
    std::string field = ReplaceAll(TrimCSpace(fields_[Index(i)]), "\t", " ");
    field = BracketsAsParentheses(std::move(field));
    any |= !field.empty();
    // Empty fields in the middle keep their TAB, so later ones stay in place: "a", "", "c", ""
    // ends as a, two TABs, c.
    if (i > 0) entry += '\t';
    entry += field;
  }
  // Trailing empty fields go, as they do when the dialogs remember a block.
  return any ? std::string(TrimRightCSpace(entry)) : std::string();
}

// list_ is declared before entries_ and so is set first; entries_ has to read list_ because `list`
// has been moved from by then.
AuswahllisteLogic::AuswahllisteLogic(const CRecentVerwaltung& recent, std::string list,
                                     int fieldsPerEntry)
    : list_(std::move(list)),
      fieldsPerEntry_(fieldsPerEntry),
      entries_(StoredEntries(recent, list_)) {}

EintragBearbeitenLogic AuswahllisteLogic::Edit(int row) const {
  const bool valid = row >= 0 && static_cast<std::size_t>(row) < entries_.size();
  return EintragBearbeitenLogic(valid ? entries_[static_cast<std::size_t>(row)] : "",
                                fieldsPerEntry_);
}

void AuswahllisteLogic::Replace(int row, const EintragBearbeitenLogic& edited) {
  if (row < 0 || static_cast<std::size_t>(row) >= entries_.size()) return;
  const std::string entry = edited.Entry();
  std::vector<std::string> result;
  // With A, B, C and row 2 edited to A, the first A is left out and B, A remain.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (i == static_cast<std::size_t>(row)) {
      if (!entry.empty()) result.push_back(entry);
    } else if (entries_[i] != entry) {
      result.push_back(std::move(entries_[i]));
    }
  }
  entries_ = std::move(result);
}

// `rows` are positions before the deletion, in any order; building a new vector keeps them valid
// throughout. Repeated or unknown rows do no harm.
void AuswahllisteLogic::Delete(std::span<const int> rows) {
  std::vector<std::string> result;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    if (std::find(rows.begin(), rows.end(), static_cast<int>(i)) == rows.end())
      result.push_back(std::move(entries_[i]));
  entries_ = std::move(result);
}

bool AuswahllisteLogic::Ok(CRecentVerwaltung& recent, Prompts& prompts) const {
  // The empty current value keeps the entries in their order, without moving one to the front.
  recent.Remember(list_, "", entries_);
  return recent.Save(prompts);
}

}  // namespace rilvex
