/*
 * Carries the settings dialog's values between a working copy of the settings and the plain fields
 * a window shows. Fields reads the copy out, and Accept checks the shown fields and writes them
 * back; colours bypass both and go straight into the copy. After either load the window must take
 * Fields again before Accept, or the old shown values overwrite the loaded ones.
 */
#include "settings/AllgEinstellungenLogic.h"

#include <charconv>

#include "text/Cp1252.h"
#include "text/Numbers.h"

namespace rilvex {

namespace {

using namespace literals;

using F = FahrtEinstellungen;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool InColours(int index) { return index >= 0 && index < AllgEinstellungenLogic::kColourCount; }

}  // namespace

// The position is the number stored as the currency, EUR 0 and CHF 1, so a new one belongs at the
// end.
const std::array<std::string_view, 2>& Currencies() {
  static const std::array<std::string_view, 2> kCurrencies = {"EUR", "CHF"};
  return kCurrencies;
}

std::vector<std::string> EnclosureChoices() {
  std::vector<std::string> choices;
  for (int i = 1; i <= 20; ++i) choices.push_back(FormatInt(i));
  return choices;
}

// Takes the text only when all of it, blanks around it aside, is one int: " +12 " gives 12, while
// an empty text or a number beyond int gives nothing.
std::optional<int> ParseIntegerField(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // from_chars takes a minus but no plus.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    // Without this, "+-3" would pass as -3 once the plus is gone.
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that does not fit and still reports success, so "12a"
  // is caught only by comparing the stop with the end.
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  return value;
}

AllgEinstellungenLogic::AllgEinstellungenLogic(const FahrtEinstellungen& working,
                                               SettingsDialogMode mode,
                                               const FahrtEinstellungen& newDriveDefaults,
                                               SectionDefaults sections)
    : working_(working),
      mode_(mode),
      newDriveDefaults_(newDriveDefaults),
      sections_(std::move(sections)) {}

std::string AllgEinstellungenLogic::Caption() const {
  return mode_ == SettingsDialogMode::Drive ? "Einstellungen für diese Fahrt"_cp1252
                                            : "Vorgaben für neue Fahrten"_cp1252;
}

Colour AllgEinstellungenLogic::ColourOf(int index) const {
  // An index outside the colours gives 0 instead of reading a setting that is no colour.
  return {InColours(index) ? static_cast<std::uint32_t>(working_.Number(F::kFarbe + index)) : 0u};
}

void AllgEinstellungenLogic::SetColour(int index, Colour colour) {
  // Outside the range nothing is written, as the index would land on another setting's number.
  if (InColours(index)) working_.SetNumber(F::kFarbe + index, static_cast<int>(colour.ref));
}

SettingsFields AllgEinstellungenLogic::Fields() const {
  SettingsFields f;
  for (int k = 0; k < 9; ++k)
    f.widthSteps[static_cast<std::size_t>(k)] = WidthStepIndex(working_.Dicke(k));
  f.leftMargin = FormatInt(working_.LinkerRand());
  f.sections = sections_;
  f.varKAnzeigen = working_.VarKAnzeigen();
  f.nummerierung = working_.Nummerierung();
  f.metadatenAufFolgeseiten = working_.MetadatenAufFolgeseiten();
  f.displaySpeed = working_.DisplaySpeed();
  f.checkNegativ = working_.CheckNegativ();
  f.nrAuswertung = working_.NrAuswertung();
  f.nrDiagramme = working_.NrDiagramme();
  const int currency = working_.Waehrung();
  // A stored 7 becomes -1, no selection, which Accept then leaves alone.
  f.currency = currency >= 0 && currency < static_cast<int>(Currencies().size()) ? currency : -1;
  return f;
}

bool AllgEinstellungenLogic::AskLoadStandard(Prompts& prompts) {
  if (prompts.AskOkCancel("Rilvex Standard Einstellungen laden ?", PromptAnswer::Ok, {},
                          PromptIcon::Information) != PromptAnswer::Ok)
    return false;
  // Only the working copy changes; the section defaults stay as they are.
  working_.Reset();
  return true;
}

bool AllgEinstellungenLogic::AskLoadNewDriveDefaults(Prompts& prompts) {
  // Tested first, so that no question appears when loading is not enabled.
  if (!LoadDefaultsEnabled() ||
      prompts.AskOkCancel("Vorgabe Einstellungen laden ?", PromptAnswer::Ok, {},
                          PromptIcon::Information) != PromptAnswer::Ok)
    return false;
  working_ = newDriveDefaults_;
  return true;
}

bool AllgEinstellungenLogic::Accept(const SettingsFields& shown, Prompts& prompts) {
  // Parsed before anything is written, so a refused margin leaves the working copy untouched.
  // Negative numbers pass.
  const std::optional<int> leftMargin = ParseIntegerField(shown.leftMargin);
  if (!leftMargin) {
    prompts.Warning("Geben Sie eine ganze Zahl ein.");
    return false;
  }
  const auto& steps = WidthSteps();
  for (int k = 0; k < 9; ++k) {
    const int step = shown.widthSteps[static_cast<std::size_t>(k)];
    // A list without a selection gives the first step, as a stored odd width shows.
    const std::size_t i =
        step >= 0 && step < static_cast<int>(steps.size()) ? static_cast<std::size_t>(step) : 0;
    // The field holds a position in the list; what is stored is the width at that position.
    working_.SetNumber(F::kDicke + k, steps[i].width);
  }
  working_.SetNumber(F::kLinkerRand, *leftMargin);
  working_.SetNumber(F::kVarKAnzeigen, shown.varKAnzeigen ? 1 : 0);
  working_.SetNumber(F::kNummerierung, shown.nummerierung ? 1 : 0);
  working_.SetNumber(F::kMetadatenAufFolgeseiten, shown.metadatenAufFolgeseiten ? 1 : 0);
  working_.SetNumber(F::kDisplaySpeed, shown.displaySpeed ? 1 : 0);
  working_.SetNumber(F::kCheckNegativ, shown.checkNegativ ? 1 : 0);
  working_.SetText(F::kNrAuswertung, shown.nrAuswertung);
  working_.SetText(F::kNrDiagramme, shown.nrDiagramme);
  // A currency the list does not know stays as stored.
  if (shown.currency >= 0 && shown.currency < static_cast<int>(Currencies().size()))
    working_.SetNumber(F::kWaehrung, shown.currency);
  // Sections that were not shown are not taken over, so the ones given at construction survive.
  // Those taken are normalised at once, and a later Fields returns them in that form.
  if (SectionDefaultsShown()) {
    sections_ = shown.sections;
    sections_.Normalise();
  }
  return true;
}

}  // namespace rilvex
