/*
 * Works on a copy of the three heading lines while the dialog is open and carries it back into the
 * document on OK. EditHeadings takes the headings out of the edit state, runs the dialog on that
 * copy, and after a true result updates the recent lists, then the edit state, then the ".zi4"
 * file.
 */
#include "document/UeberschriftenLogic.h"

#include "editstate/OtherMeasurementTexts.h"
#include "settings/FahrtEinstellungen.h"

namespace rilvex {

UeberschriftenLogic::UeberschriftenLogic(const std::array<std::string, kLines>& lines,
                                         const CRecentVerwaltung& recent)
    : lines_(lines) {
  RefreshChoices(recent);
}

std::string_view UeberschriftenLogic::RecentList(int i) {
  static constexpr std::string_view kLists[kLines] = {"UEBERSCHRIFT_1", "UEBERSCHRIFT_2",
                                                      "UEBERSCHRIFT_3"};
  return kLists[Index(i)];
}

void UeberschriftenLogic::RefreshChoices(const CRecentVerwaltung& recent) {
  for (int i = 0; i < kLines; ++i) choices_[Index(i)] = recent.Fill(RecentList(i));
}

std::string UeberschriftenLogic::ImportFolder(const Profile& profile,
                                              std::string_view currentDirectory) {
  return profile_values::LetzterImportPfad(profile, currentDirectory);
}

bool UeberschriftenLogic::ImportFrom(const std::filesystem::path& zi4, Profile& profile) {
  const std::optional<OtherMeasurementTexts> other = ImportOtherMeasurementTexts(zi4, profile);
  if (!other) return false;
  FillEmptyHeadings(lines_, *other);
  return true;
}

void UeberschriftenLogic::Ok(CRecentVerwaltung& recent, Prompts& prompts) {
  for (int i = 0; i < kLines; ++i) recent.Remember(RecentList(i), Line(i), Choices(i));
  recent.Save(prompts);
}

bool EditHeadings(CRilvexDoc& doc, CRecentVerwaltung& recent, Prompts& prompts,
                  const std::function<bool(UeberschriftenLogic&)>& dialog) {
  CBearbeitungsstand& state = doc.EditState();
  UeberschriftenLogic logic({state.Heading(1), state.Heading(2), state.Heading(3)}, recent);
  // Cancel ends here, before this function has changed the recent lists or the edit state.
  if (!dialog(logic)) return false;
  logic.Ok(recent, prompts);
  // Heading lines count from 1, dialog lines from 0: heading 3 takes Line(2).
  for (int line = 1; line <= UeberschriftenLogic::kLines; ++line)
    state.SetHeading(line, logic.Line(line - 1));
  doc.StoreEditState(prompts);
  return true;
}

}  // namespace rilvex
