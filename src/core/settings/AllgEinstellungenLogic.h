// What the settings dialog does with a drive settings block: the working copy it edits,
// what each control shows for it, the two questions that reload it, and the block it
// hands back on OK. The same dialog edits the defaults for new drives and the settings
// of one drive.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Prompts.h"
#include "settings/FahrtEinstellungen.h"
#include "settings/SectionDefaults.h"

namespace rilvex {

enum class SettingsDialogMode { NewDriveDefaults, Drive };

// The controls other than the colour buttons, as the dialog shows them.
struct SettingsFields {
  std::array<int, 9> widthSteps{};  // index into WidthSteps(), of widths 0 to 8
  std::string leftMargin;           // 1/100 mm, as typed
  bool varKAnzeigen = false;
  bool nummerierung = false;
  bool metadatenAufFolgeseiten = false;
  bool displaySpeed = false;
  bool checkNegativ = false;
  std::string nrAuswertung;  // Windows-1252, any text
  std::string nrDiagramme;
  int currency = -1;  // index into Currencies(); -1 nothing selected
  // Only for the defaults for new drives: what their proposed sections take.
  SectionDefaults sections;
};

class AllgEinstellungenLogic {
 public:
  static constexpr int kColourCount = 15;  // 9 line colours, then 6 text group colours

  // `working` is copied; `newDriveDefaults` is what "Vorgabe Stand." loads.
  AllgEinstellungenLogic(const FahrtEinstellungen& working, SettingsDialogMode mode,
                         const FahrtEinstellungen& newDriveDefaults, SectionDefaults sections = {});

  SettingsDialogMode Mode() const { return mode_; }
  // Windows-1252.
  std::string Caption() const;
  // "Vorgabe Stand." loads the defaults into a drive's settings; they are the defaults.
  bool LoadDefaultsEnabled() const { return mode_ == SettingsDialogMode::Drive; }
  // The limit, k and unit price of new drives' sections belong to the defaults only.
  bool SectionDefaultsShown() const { return mode_ == SettingsDialogMode::NewDriveDefaults; }

  // Colour 0 to 14 of the working copy; the colour chooser sets it at once.
  Colour ColourOf(int index) const;
  void SetColour(int index, Colour colour);

  // What the controls show for the working copy.
  SettingsFields Fields() const;

  // "Rilvex Standard": after OK to the question the working copy holds the built-in
  // defaults. True when it changed, so that the controls show it again.
  bool AskLoadStandard(Prompts& prompts);
  // "Vorgabe Stand.": the same with the defaults for new drives.
  bool AskLoadNewDriveDefaults(Prompts& prompts);

  // OK: the controls into the working copy; entry 29 keeps its value. False, with the
  // message told and the working copy unchanged, when the left margin is no integer.
  bool Accept(const SettingsFields& shown, Prompts& prompts);
  const FahrtEinstellungen& Result() const { return working_; }
  // After OK: the section defaults, cleaned as the section editor cleans its fields.
  const SectionDefaults& SectionsResult() const { return sections_; }

 private:
  FahrtEinstellungen working_;
  SettingsDialogMode mode_;
  FahrtEinstellungen newDriveDefaults_;
  SectionDefaults sections_;
};

// The currency list, in its order: the stored currency is the entry's index.
const std::array<std::string_view, 2>& Currencies();
// The texts the two enclosure drop-downs offer: "1" to "20".
std::vector<std::string> EnclosureChoices();
// An integer as an edit field takes it: blanks around, a sign, digits, within int.
std::optional<int> ParseIntegerField(std::string_view text);

}  // namespace rilvex
