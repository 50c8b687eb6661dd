// The drive settings block: colours, line widths, print switches, enclosure numbers and
// currency that govern how a drive is drawn, printed and evaluated. The application
// keeps one copy as the defaults for new drives in the profile; every document keeps
// its own in its edit state.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/DrawingSurface.h"
#include "platform/Profile.h"
#include "settings/DetectionMode.h"

namespace rilvex {

enum class SettingKind { Colour, Width, Number, Flag, Text };

// One of the 34 entries: where it is kept and what it starts as.
struct SettingEntry {
  SettingKind kind;
  std::string_view section;  // of the profile
  std::string profileKey;
  std::string editStateKey;
  int defaultNumber;
  std::string_view defaultText;  // for the two text entries
};

// The 34 entries in their order.
const std::array<SettingEntry, 34>& SettingEntries();

// The five line widths offered, in the order of the drop-down lists.
struct WidthStep {
  int width;
  std::string_view label;  // Windows-1252
};
const std::array<WidthStep, 5>& WidthSteps();
// The step a stored width shows as; a width that is none of them shows as the first.
int WidthStepIndex(int width);

class FahrtEinstellungen {
 public:
  static constexpr int kCount = 34;
  static constexpr int kFarbe = 0;        // 9 colours: grid, zero line, limit, curve,
                                          // comparison 1 to 4, speed
  static constexpr int kTextFarbe = 9;    // 6 colours of the text groups
  static constexpr int kDicke = 15;       // 9 widths, of the colours' lines
  static constexpr int kLinkerRand = 24;  // 1/100 mm
  static constexpr int kVarKAnzeigen = 25;
  static constexpr int kNummerierung = 26;
  static constexpr int kMetadatenAufFolgeseiten = 27;
  static constexpr int kDisplaySpeed = 28;
  static constexpr int kSpiegelabfrageAbschalten = 29;
  static constexpr int kCheckNegativ = 30;
  static constexpr int kNrAuswertung = 31;  // text
  static constexpr int kNrDiagramme = 32;   // text
  static constexpr int kWaehrung = 33;      // 0 EUR, 1 CHF

  FahrtEinstellungen() { Reset(); }

  // The built-in defaults.
  void Reset();
  // Reset, then every entry the profile holds.
  void LoadProfile(const Profile& profile);
  void SaveProfile(Profile& profile) const;

  // Entry `index` as a number (the text entries read 0) or as a text (the number
  // entries read empty).
  int Number(int index) const;
  void SetNumber(int index, int value);
  const std::string& Text(int index) const;
  void SetText(int index, std::string text);

  Colour Farbe(int k) const { return {static_cast<std::uint32_t>(Number(kFarbe + k))}; }
  Colour TextFarbe(int k) const { return {static_cast<std::uint32_t>(Number(kTextFarbe + k))}; }
  int Dicke(int k) const { return Number(kDicke + k); }
  int LinkerRand() const { return Number(kLinkerRand); }
  bool VarKAnzeigen() const { return Number(kVarKAnzeigen) != 0; }
  bool Nummerierung() const { return Number(kNummerierung) != 0; }
  bool MetadatenAufFolgeseiten() const { return Number(kMetadatenAufFolgeseiten) != 0; }
  bool DisplaySpeed() const { return Number(kDisplaySpeed) != 0; }
  bool SpiegelabfrageAbschalten() const { return Number(kSpiegelabfrageAbschalten) != 0; }
  bool CheckNegativ() const { return Number(kCheckNegativ) != 0; }
  const std::string& NrAuswertung() const { return Text(kNrAuswertung); }
  const std::string& NrDiagramme() const { return Text(kNrDiagramme); }
  int Waehrung() const { return Number(kWaehrung); }

  friend bool operator==(const FahrtEinstellungen&, const FahrtEinstellungen&) = default;

 private:
  std::array<int, kCount> numbers_{};
  std::string nrAuswertung_;
  std::string nrDiagramme_;
};

// The program's further per-user profile values, with their defaults.
namespace profile_values {

std::string LastFileOpen(const Profile& profile);
void SetLastFileOpen(Profile& profile, std::string_view path);
// The folder (ending with the separator) of the last edit-state file texts were taken
// from; `currentDirectory` when none is stored.
std::string LetzterImportPfad(const Profile& profile, std::string_view currentDirectory);
void SetLetzterImportPfad(Profile& profile, std::string_view folder);
DetectionMode LastTpEbene(const Profile& profile, DetectionMode documentMode);
void SetLastTpEbene(Profile& profile, DetectionMode mode);
int DiagrammeProSeite(const Profile& profile);
void SetDiagrammeProSeite(Profile& profile, int strips);
std::string OldVPath(const Profile& profile, int drive);  // drive 1 to 4
void SetOldVPath(Profile& profile, int drive, std::string_view path);

}  // namespace profile_values

}  // namespace rilvex
