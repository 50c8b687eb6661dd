/*
 * Keeps a drive's settings as entries addressed by index and moves them to and from the profile.
 * One table, built on first use, gives each index its kind, its keys and its default; Reset,
 * LoadProfile and SaveProfile all walk it, so an entry's place in the table has to agree with the
 * index constants of the class. Two entries are texts and live in their own strings, the rest in
 * one array of numbers. The functions at the end read and write single profile values directly and
 * keep no state.
 */
#include "settings/FahrtEinstellungen.h"

#include "text/Cp1252.h"
#include "text/Numbers.h"

namespace rilvex {

namespace {

using namespace literals;

constexpr std::string_view kFarben = "Farben";
constexpr std::string_view kDicken = "Dicken";
constexpr std::string_view kDruck = "Druck";
constexpr std::string_view kSonstiges = "Sonstiges";

// The profile keys are looked up exactly as spelled here, so a changed spelling would make a
// stored value go unnoticed and the default appear instead. The edit-state key is mostly section,
// underscore and profile key, but entries 30 to 32 have keys of their own.
std::array<SettingEntry, 34> BuildEntries() {
  std::array<SettingEntry, 34> e{};
  constexpr int kColours[] = {0, 12583104, 7935, 12459520, 33023, 65280, 32768, 16744448, 12632256};
  constexpr int kTextColours[] = {0, 12583104, 7935, 12459520, 33023, 65280};
  for (int k = 0; k < 9; ++k) {
    e[static_cast<std::size_t>(k)] = {
        SettingKind::Colour,           kFarben,     "Farbe" + FormatInt(k),
        "Farben_Farbe" + FormatInt(k), kColours[k], {}};
  }
  for (int k = 0; k < 6; ++k) {
    e[static_cast<std::size_t>(9 + k)] = {
        SettingKind::Colour, kFarben, "TextFarbe" + FormatInt(k), "Farben_TextFarbe" + FormatInt(k),
        kTextColours[k],     {}};
  }
  // Width k belongs to line colour k and sits 15 places after it: k = 2 fills entry 17 with
  // "Dicke2", "Dicken_Dicke2" and the default 10, which is the "Standard" step.
  for (int k = 0; k < 9; ++k) {
    e[static_cast<std::size_t>(15 + k)] = {
        SettingKind::Width, kDicken, "Dicke" + FormatInt(k), "Dicken_Dicke" + FormatInt(k), 10, {}};
  }
  e[24] = {SettingKind::Number, kDruck, "linkerRand", "Druck_linkerRand", 0, {}};
  e[25] = {SettingKind::Flag, kDruck, "VarKanzeigen", "Druck_VarKanzeigen", 1, {}};
  e[26] = {SettingKind::Flag, kDruck, "Nummerierung", "Druck_Nummerierung", 0, {}};
  e[27] = {
      SettingKind::Flag, kDruck, "MetadatenAufFolgeseiten", "Druck_MetadatenAufFolgeseiten", 0, {}};
  e[28] = {SettingKind::Flag, kDruck, "DisplaySpeed", "Druck_DisplaySpeed", 1, {}};
  e[29] = {SettingKind::Flag,
           kSonstiges,
           "SpiegelabfrageAbschalten",
           "Sonstiges_SpiegelabfrageAbschalten",
           0,
           {}};
  e[30] = {SettingKind::Flag, kSonstiges, "CheckNegativ", "NEGWERTENULL", 0, {}};
  e[31] = {
      SettingKind::Text, kSonstiges, "NrAusWertung", "ANLAGENNUMMER_AUSWERTUNGSSEITEN", 0, "1"};
  e[32] = {SettingKind::Text, kSonstiges, "NrDiagramme", "ANLAGENNUMMER_DIAGRAMMSEITEN", 0, "2"};
  e[33] = {SettingKind::Number, kSonstiges, "Waerung", "Sonstiges_Waerung", 0, {}};
  return e;
}

// The text entries lie in the middle of the index range, so loops over all entries have to ask
// this for each index.
bool IsText(int index) {
  return index == FahrtEinstellungen::kNrAuswertung || index == FahrtEinstellungen::kNrDiagramme;
}

bool InRange(int index) { return index >= 0 && index < FahrtEinstellungen::kCount; }

}  // namespace

const std::array<SettingEntry, 34>& SettingEntries() {
  static const std::array<SettingEntry, 34> kEntries = BuildEntries();
  return kEntries;
}

const std::array<WidthStep, 5>& WidthSteps() {
  static const std::array<WidthStep, 5> kSteps = {
      {{5, "d\xFCnn"}, {10, "Standard"}, {20, "2-fach"}, {30, "3-fach"}, {40, "4-fach"}}};
  return kSteps;
}

int WidthStepIndex(int width) {
  const auto& steps = WidthSteps();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (steps[i].width == width) return static_cast<int>(i);
  }
  // A stored 20 gives index 2, while 15 matches no step and gives 0. The stored width itself is
  // not changed by this.
  return 0;
}

void FahrtEinstellungen::Reset() {
  const auto& entries = SettingEntries();
  // This also sets the number slots of the two text entries to 0. SetNumber refuses those indexes,
  // so the slots stay equal in all blocks and do not disturb the comparison with ==.
  for (int i = 0; i < kCount; ++i)
    numbers_[static_cast<std::size_t>(i)] = entries[static_cast<std::size_t>(i)].defaultNumber;
  nrAuswertung_ = std::string(entries[kNrAuswertung].defaultText);
  nrDiagramme_ = std::string(entries[kNrDiagramme].defaultText);
}

void FahrtEinstellungen::LoadProfile(const Profile& profile) {
  // The current value of each entry is passed below as the fallback for a missing key. Without the
  // reset that would be whatever the block held before, not the built-in default.
  Reset();
  const auto& entries = SettingEntries();
  for (int i = 0; i < kCount; ++i) {
    const SettingEntry& e = entries[static_cast<std::size_t>(i)];
    if (IsText(i)) {
      SetText(i, profile.GetString(e.section, e.profileKey, Text(i)));
    } else {
      SetNumber(i, profile.GetInt(e.section, e.profileKey, Number(i)));
    }
  }
}

void FahrtEinstellungen::SaveProfile(Profile& profile) const {
  const auto& entries = SettingEntries();
  // Entries that still have their default are written as well, so after a save a changed built-in
  // default no longer shows through for this profile.
  for (int i = 0; i < kCount; ++i) {
    const SettingEntry& e = entries[static_cast<std::size_t>(i)];
    if (IsText(i)) {
      profile.SetString(e.section, e.profileKey, Text(i));
    } else {
      profile.SetInt(e.section, e.profileKey, Number(i));
    }
  }
}

int FahrtEinstellungen::Number(int index) const {
  // The text check comes on top of the range check because the text entries do have a slot in
  // numbers_, which must not be read as a setting.
  return InRange(index) && !IsText(index) ? numbers_[static_cast<std::size_t>(index)] : 0;
}

void FahrtEinstellungen::SetNumber(int index, int value) {
  if (InRange(index) && !IsText(index)) numbers_[static_cast<std::size_t>(index)] = value;
}

const std::string& FahrtEinstellungen::Text(int index) const {
  // A reference is returned, so the empty text for number entries and unknown indexes needs an
  // object that outlives the call.
  static const std::string kNone;
  if (index == kNrAuswertung) return nrAuswertung_;
  if (index == kNrDiagramme) return nrDiagramme_;
  return kNone;
}

void FahrtEinstellungen::SetText(int index, std::string text) {
  // At most one of the two conditions holds, so `text` is moved from only once; another index
  // leaves the block unchanged.
  if (index == kNrAuswertung) nrAuswertung_ = std::move(text);
  if (index == kNrDiagramme) nrDiagramme_ = std::move(text);
}

namespace profile_values {

std::string LastFileOpen(const Profile& profile) {
  return profile.GetString(kSonstiges, "LastFileOpen", "");
}
void SetLastFileOpen(Profile& profile, std::string_view path) {
  profile.SetString(kSonstiges, "LastFileOpen", path);
}
std::string LetzterImportPfad(const Profile& profile, std::string_view currentDirectory) {
  return profile.GetString(kSonstiges, "letzterImportPfad", currentDirectory);
}
void SetLetzterImportPfad(Profile& profile, std::string_view folder) {
  profile.SetString(kSonstiges, "letzterImportPfad", folder);
}
DetectionMode LastTpEbene(const Profile& profile, DetectionMode documentMode) {
  // The document's mode counts only while the profile has none. The stored number is converted
  // without a range check, so an unknown one survives being read and written back; Describe treats
  // it as the default mode.
  return ToDetectionMode(profile.GetInt(kSonstiges, "LastTpEbene", ToInt(documentMode)));
}
void SetLastTpEbene(Profile& profile, DetectionMode mode) {
  profile.SetInt(kSonstiges, "LastTpEbene", ToInt(mode));
}
int DiagrammeProSeite(const Profile& profile) {
  return profile.GetInt(kSonstiges, "DiagrammeProSeite", 3);
}
void SetDiagrammeProSeite(Profile& profile, int strips) {
  profile.SetInt(kSonstiges, "DiagrammeProSeite", strips);
}
std::string OldVPath(const Profile& profile, int drive) {
  // Each drive has its own key: drive 2 uses "OldVPath2".
  return profile.GetString(kSonstiges, "OldVPath" + FormatInt(drive), "");
}
void SetOldVPath(Profile& profile, int drive, std::string_view path) {
  profile.SetString(kSonstiges, "OldVPath" + FormatInt(drive), path);
}

}  // namespace profile_values

}  // namespace rilvex
