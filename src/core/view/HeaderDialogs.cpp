/*
 * Turns stored header texts into editable rows or fields for two dialogs and, when the caller's
 * dialog function returns true, back into their stored form. EditHeaderData and
 * EditHeaderFooterTexts each build a logic object from the edit state, pass it to the dialog and
 * write back only on true, so a cancelled dialog leaves the edit state as it was. For the header
 * and footer fields Ok has to run before Fields is read, because it cleans the fields in place.
 * The drop-down choices are copies of the recent lists and go stale when a list changes, until
 * RefreshChoices runs again.
 */
#include "view/HeaderDialogs.h"

#include "editstate/EditStateValues.h"
#include "editstate/OtherMeasurementTexts.h"
#include "measurement/HeaderItemReader.h"
#include "measurement/MessFahrtDaten.h"
#include "settings/FahrtEinstellungen.h"
#include "text/Fields.h"
#include "text/StringUtil.h"

namespace rilvex {

// The reader hands out its items in sequence, so the loop order alone decides which item lands in
// which row. labelled_ is kept for Ok, which writes the labels back only if the text had them.
MessungskopfdatenLogic::MessungskopfdatenLogic(std::string_view kopfdaten) {
  HeaderItemReader reader(kopfdaten);
  labelled_ = reader.IsLabelled();
  for (auto& [label, value] : rows_) {
    HeaderItem item = reader.Next();
    label = std::move(item.label);
    value = std::move(item.value);
  }
}

// A row that is not editable is ignored silently. The test also matters because Index maps a bad
// row number to 0, which would otherwise overwrite the first row.
void MessungskopfdatenLogic::SetValue(int row, std::string value) {
  if (Editable(row)) rows_[Index(row)].second = std::move(value);
}

std::string MessungskopfdatenLogic::Ok() const {
  std::string text;
  for (const auto& [label, value] : rows_) {
    if (labelled_) text += label;
    text += value;
    text += '\xBF';
  }
  // Each row has appended its one-byte separator, so the text cannot be empty here, and dropping
  // the last byte leaves seven separators between eight rows.
  text.pop_back();
  return text;
}

bool CanEditHeaderData(int formatType) {
  return formatType == kFormatPM01BS01 || formatType == kFormatPM01BS02 ||
         formatType == kFormatDatumColumns;
}

bool EditHeaderData(CBearbeitungsstand& state,
                    const std::function<bool(MessungskopfdatenLogic&)>& dialog) {
  MessungskopfdatenLogic logic(state.HeaderData());
  if (!dialog(logic)) return false;
  state.SetHeaderData(logic.Ok());
  return true;
}

KopfFussTexteLogic::KopfFussTexteLogic(std::string_view kopffussdaten, bool hasSpeedValues,
                                       const CRecentVerwaltung& recent)
    : KopfFussTexteLogic(ParseHeaderFooterFields(kopffussdaten), hasSpeedValues, recent) {}

KopfFussTexteLogic::KopfFussTexteLogic(std::span<const std::string> fields, bool hasSpeedValues,
                                       const CRecentVerwaltung& recent)
    : hasSpeedValues_(hasSpeedValues) {
  // Fields missing from a shorter input stay empty and surplus ones are dropped. The strings are
  // copied, so the span need only be valid during construction.
  for (int i = 0; i < kFields; ++i)
    if (Index(i) < fields.size()) fields_[Index(i)] = fields[Index(i)];
  RefreshChoices(recent);
}

// The position in the table is the field number, and the number in a list name equals it: field 9
// gives "IDC_EDI_9". New entries must keep that alignment.
std::string_view KopfFussTexteLogic::RecentList(int field) {
  static const char* const kLists[kFields] = {
      "",           "",           "",           "",           "",           "",
      "IDC_EDI_6",  "",           "",           "IDC_EDI_9",  "",           "IDC_EDI_11",
      "IDC_EDI_12", "IDC_EDI_13", "IDC_EDI_14", "IDC_EDI_15", "IDC_EDI_16", "",
      "IDC_EDI_18", "",           "IDC_EDI_20", "",           "IDC_EDI_22", "IDC_EDI_23",
      "IDC_EDI_24", "IDC_EDI_25", "IDC_EDI_26"};
  return field >= 0 && field < kFields ? kLists[field] : "";
}

std::string_view KopfFussTexteLogic::GroupList(Group group) {
  switch (group) {
    case Group::Client:
      return "UEB_AUFTRAGGEBER";
    case Group::Contractor:
      return "UEB_AUFTRAGNEHMER";
    case Group::Project:
      return "UEB_BAUMASSNAHME";
  }
  return "";
}

// This order is also the order of the TAB-separated parts in a remembered entry: Ok joins by it
// and ChooseGroupEntry splits by it. Changing it would put the parts of saved entries into the
// wrong fields.
std::vector<int> KopfFussTexteLogic::GroupFields(Group group) {
  switch (group) {
    case Group::Client:
      return {kClient1, kClient2, kClient3};
    case Group::Contractor:
      return {kContractor1, kContractor2, kContractor3};
    case Group::Project:
      return {kProject1, kProject2};
  }
  return {};
}

std::vector<std::string> KopfFussTexteLogic::GroupChoices(Group group) const {
  return groupChoices_[static_cast<std::size_t>(group)];
}

// Part k of the entry goes into field k of the group, overwriting what was there: for Client, "A",
// "B" and "C" joined by TABs fill kClient1, kClient2 and kClient3.
void KopfFussTexteLogic::ChooseGroupEntry(Group group, std::string_view entry) {
  const std::vector<int> fields = GroupFields(group);
  for (std::size_t k = 0; k < fields.size(); ++k)
    fields_[Index(fields[k])] = FieldAt(entry, '\t', static_cast<int>(k));
}

std::string KopfFussTexteLogic::ImportFolder(const Profile& profile,
                                             std::string_view currentDirectory) {
  return profile_values::LetzterImportPfad(profile, currentDirectory);
}

bool KopfFussTexteLogic::ImportFrom(const std::filesystem::path& zi4, Profile& profile) {
  const std::optional<OtherMeasurementTexts> other = ImportOtherMeasurementTexts(zi4, profile);
  if (!other) return false;
  FillEmptyHeaderFooterFields(fields_, *other);
  return true;
}

// Replaces only the offered choices; the field texts stay, so input already typed survives a
// refresh. Fields without a list keep their empty choices.
void KopfFussTexteLogic::RefreshChoices(const CRecentVerwaltung& recent) {
  for (int i = 0; i < kFields; ++i) {
    const std::string_view list = RecentList(i);
    if (!list.empty()) choices_[Index(i)] = recent.Fill(list);
  }
  for (const Group g : {Group::Client, Group::Contractor, Group::Project})
    groupChoices_[static_cast<std::size_t>(g)] = recent.Fill(GroupList(g));
}

int KopfFussTexteLogic::GroupFieldCount(Group group) {
  return static_cast<int>(GroupFields(group).size());
}

std::string KopfFussTexteLogic::Ok(CRecentVerwaltung& recent, Prompts& prompts) {
  // Cleaning comes first so that the recent lists, the joined group entries and the stored text
  // all get the same cleaned texts.
  for (std::string& field : fields_) field = std::string(TrimCSpace(BracketsAsParentheses(field)));
  for (int i = 0; i < kFields; ++i) {
    const std::string_view list = RecentList(i);
    if (!list.empty()) recent.Remember(list, fields_[Index(i)], choices_[Index(i)]);
  }
  for (const Group g : {Group::Client, Group::Contractor, Group::Project}) {
    const std::vector<int> fields = GroupFields(g);
    std::string joined;
    for (std::size_t k = 0; k < fields.size(); ++k) {
      // The TAB is written around empty fields too, so that each part keeps its position when the
      // entry is split again.
      if (k > 0) joined += '\t';
      joined += fields_[Index(fields[k])];
    }
    recent.Remember(GroupList(g), joined, groupChoices_[static_cast<std::size_t>(g)]);
  }
  recent.Save(prompts);
  return FormatHeaderFooterFields(fields_);
}

bool EditHeaderFooterTexts(CRilvexDoc& doc, CRecentVerwaltung& recent, Prompts& prompts,
                           const std::function<bool(KopfFussTexteLogic&)>& dialog) {
  KopfFussTexteLogic logic(doc.EditState().HeaderFooterFields(), doc.Drive().HasSpeedValues(),
                           recent);
  if (!dialog(logic)) return false;
  // The returned text is not needed, as the edit state takes the fields themselves; the call is
  // made for its cleaning and for remembering the recent entries.
  logic.Ok(recent, prompts);
  doc.EditState().SetHeaderFooterFields(logic.Fields());
  doc.StoreEditState(prompts);
  return true;
}

}  // namespace rilvex
