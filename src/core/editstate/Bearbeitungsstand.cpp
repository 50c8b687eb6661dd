/*
 * Reads, holds and writes the edit state as a map from key to text, with decoded copies of the
 * settings, length scale, road surface, detection mode and trough limit beside it. LoadFile comes
 * first: it sets the path, fills the map and derives the decoded copies from it. The typed
 * accessors parse a value out of the map or format one into it, and the setters of decoded values
 * update both places. FileText builds the file in a fixed order from the map and from settings_,
 * so a key that neither its tables nor its loops name is not carried over into a saved file.
 * SaveFile puts that text on disk.
 */
#include "editstate/Bearbeitungsstand.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>

#include "platform/Files.h"
#include "platform/ProgramVersion.h"
#include "settings/RoadSurfaceTable.h"
#include "text/Cp1252.h"
#include "text/Numbers.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

using namespace literals;

// Always writes a line even for a missing key, using the fallback; IfSet writes one only when the
// key exists and its value differs from the fallback. A missing "MANUVONBIS" is written as
// "-1;-1", an empty heading leaves no line.
enum class Written { Always, IfSet };

struct KeyRule {
  std::string_view key;
  Written written;
  std::string_view fallback;
};

// The keys the typed accessors read and write, with the defaults they read as.
constexpr std::string_view kShownRange = "MANUVONBIS";
constexpr std::string_view kNoRange = "-1;-1";
constexpr std::string_view kMirrored = "BOOL_SPIEGELN";
constexpr std::string_view kKilometrage = "KILOMETRIERUNG_ANGEPASST";
constexpr std::string_view kOffset = "DEZIMETER_OFFSET";
constexpr std::string_view kCalibration = "KALIBRIERWERT";
constexpr std::string_view kSections = "ABSCHNITTE";
constexpr std::string_view kWholeRoute = "STATGES";
constexpr std::string_view kNoWholeRoute = "-||-";
constexpr std::string_view kStarTexts = "STERNTEXTE";
constexpr std::string_view kFreeTexts = "FREIETEXTE";
constexpr std::string_view kRangeTexts = "BEREICHSTEXTE";
constexpr std::string_view kExcluded = "BEREICHOHNEERKENNUNGDATEN";
constexpr std::string_view kExceedances = "UEBERSCHREITUNGSDATEN_1";
constexpr std::string_view kEvaluationRow = "UEBERSCHREITUNGSDATEN_2";
constexpr std::string_view kRemarks = "UEBERSCHREITUNGSDATEN_4";
constexpr std::string_view kHeaderData = "KOPFDATEN";
constexpr std::string_view kHeaderFooter = "KOPFFUSSDATEN";
constexpr std::string_view kHeadings[] = {"UBERSCHRIFT_ZEILE_1", "UBERSCHRIFT_ZEILE_2",
                                          "UBERSCHRIFT_ZEILE_3"};
constexpr std::string_view kLengthScale = "MASSSTAB_DER_LAENGE";
constexpr std::string_view kRoadSurface = "FAHRBAHN_OB2";
constexpr std::string_view kDetectionMode = "TPEBENE2017";
constexpr std::string_view kTroughLimit = "TPEBENE2017MAX";
constexpr std::string_view kDefaultTroughLimit = "0.5";

// The fixed part of the file, in its order. The version the file was saved with and
// KENNUNG are computed, never taken from the map.
constexpr std::string_view kSavedWith = "ZULETZT_GESPEICHERT_MIT_PROGRAMMVERSION";
constexpr std::string_view kKennung = "KENNUNG";
// The row order is the line order in the file. The two rows with {} as fallback are computed in
// FileText and never use it. "TPEBENE2017MAX" may be left out at "0.5" because LoadFile reads a
// missing key as that same value; the two must stay equal.
constexpr KeyRule kKeysBeforeComparison[] = {
    {"INITIIERT_MIT_PROGRAMMVERSION", Written::Always, "0"},
    {kSavedWith, Written::Always, {}},
    {kHeadings[0], Written::IfSet, ""},
    {kHeadings[1], Written::IfSet, ""},
    {kHeadings[2], Written::IfSet, ""},
    {"BOOLMANUVONBIS", Written::Always, "TRUE"},
    {kLengthScale, Written::Always, "400"},
    {"NEGWERTENULL", Written::Always, "0"},
    {kOffset, Written::Always, "0"},
    {kShownRange, Written::Always, kNoRange},
    {kMirrored, Written::Always, "0"},
    {kKilometrage, Written::IfSet, ""},
    {kSections, Written::IfSet, ""},
    {kStarTexts, Written::IfSet, ""},
    {kFreeTexts, Written::IfSet, ""},
    {kRangeTexts, Written::IfSet, ""},
    {kExcluded, Written::IfSet, ""},
    {kExceedances, Written::IfSet, ""},
    {kEvaluationRow, Written::IfSet, ""},
    {kRemarks, Written::IfSet, ""},
    {kKennung, Written::Always, {}},
    {"GRENZWERT", Written::Always, "-1"},
    {kCalibration, Written::Always, "0"},
    {kHeaderData, Written::IfSet, ""},
    {kHeaderFooter, Written::IfSet, ""},
    {"ANLAGENNUMMER_AUSWERTUNGSSEITEN", Written::Always, "1"},
    {"ANLAGENNUMMER_DIAGRAMMSEITEN", Written::Always, "2"},
    {kRoadSurface, Written::IfSet, ""},
    {kDetectionMode, Written::IfSet, ""},
    {kTroughLimit, Written::IfSet, kDefaultTroughLimit},
    {kWholeRoute, Written::IfSet, ""},
};

// The settings section: colour and width of each of the nine lines in pairs, the text
// colours, then the rest.
constexpr std::array<int, 34> kSettingsOrder = {0,  15, 1,  16, 2,  17, 3,  18, 4,  19, 5,  20,
                                                6,  21, 7,  22, 8,  23, 9,  10, 11, 12, 13, 14,
                                                24, 25, 26, 27, 28, 29, 30, 31, 32, 33};

void AppendLine(std::string& out, std::string_view key, std::string_view value) {
  out += key;
  out += '=';
  out += value;
  out += "\r\n";
}

// These two settings hold text, the others whole numbers. Reading, comparing and writing a setting
// all branch here, so that each uses the matching accessor.
bool IsText(int index) {
  return index == FahrtEinstellungen::kNrAuswertung || index == FahrtEinstellungen::kNrDiagramme;
}

std::string SettingText(const FahrtEinstellungen& settings, int index) {
  return IsText(index) ? settings.Text(index) : FormatInt(settings.Number(index));
}

bool IsDefault(const FahrtEinstellungen& settings, int index) {
  const SettingEntry& entry = SettingEntries()[static_cast<std::size_t>(index)];
  return IsText(index) ? settings.Text(index) == entry.defaultText
                       : settings.Number(index) == entry.defaultNumber;
}

// The settings section: every entry that differs from its built-in default.
void AppendSettingsLines(const FahrtEinstellungen& settings, std::string& out) {
  const auto& entries = SettingEntries();
  for (const int i : kSettingsOrder) {
    // Only differences are written, so a changed built-in default also changes what files without
    // that key mean.
    if (!IsDefault(settings, i))
      AppendLine(out, entries[static_cast<std::size_t>(i)].editStateKey, SettingText(settings, i));
  }
}

// The lines of the file: LF, CR LF and a lone CR each end a line. A value never holds
// a line break, so a lone CR can only be a line end of a converted file.
std::vector<std::string_view> FileLinesOf(std::string_view bytes) {
  // The views point into bytes, which must outlive them.
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n' && bytes[i] != '\r') continue;
    lines.push_back(bytes.substr(start, i - start));
    // CR LF counts as one line end. In "A=1\r\nB=2" the CR is at 3, i moves on to the LF at 4 and
    // the next line starts at 5; without the step an empty line would appear between the two.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A last line without a line end still counts, while a file that ends in a line end gets no
  // extra empty line.
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

}  // namespace

std::string ProgramVersionText() { return EditStateVersionText(RunningProgramVersion()); }

// Runs before each load so that nothing decoded from an earlier file survives a failed read. The
// 400 and "0.5" match the fallbacks LoadFile uses for missing keys.
void CBearbeitungsstand::ResetDecoded() {
  settings_.Reset();
  roadSurfaceIndex_ = 0;
  lengthScale_ = 400;
  detectionMode_ = kDefaultDetectionMode;
  troughLimitText_ = "0.5";
}

// False covers both a missing and an unreadable file; readError_ tells them apart afterwards,
// being 0 for the missing one. Either way the state is usable and holds the defaults for new
// drives.
bool CBearbeitungsstand::LoadFile(const std::filesystem::path& path,
                                  const FahrtEinstellungen& newDriveDefaults) {
  loaded_ = true;
  path_ = path;
  map_.clear();
  ResetDecoded();
  std::string bytes;
  const std::string failure = ReadWholeFile(path, bytes, &readError_, kMaxEditStateFileBytes);
  // A missing file is the normal case of a first opening, so its error is cleared and SaveFile may
  // create the file. Other errors stay and make SaveFile refuse. readFailure_ has to be set before
  // readError_ is cleared, since it depends on it.
  readFailure_ = readError_ == ENOENT ? std::string() : failure;
  if (readError_ == ENOENT) readError_ = 0;
  if (!failure.empty()) {
    loaded_ = false;
    Set("INITIIERT_MIT_PROGRAMMVERSION", ProgramVersionText());
    // The defaults go through the map and are read back, so that map_ and settings_ agree as they
    // do after a successful load.
    WriteSettings(newDriveDefaults);
    ReadSettings();
    return false;
  }
  for (const std::string_view line : FileLinesOf(bytes)) {
    // The first '=' separates, so "A=b=c" gives key "A" and value "b=c". Lines without one, such
    // as the warning at the top of the file, are skipped.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    // The key exactly as written; trailing blanks, tabs and line ends leave the value.
    std::string_view value = line.substr(equals + 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r' ||
                              value.back() == '\n'))
      value.remove_suffix(1);
    // When a key occurs twice, the later line wins.
    map_[std::string(line.substr(0, equals))] = std::string(value);
  }
  // The decoded values are derived only now because they need the complete map: the detection
  // mode, for one, depends on whether exceedances are present.
  lengthScale_ = GetInt(kLengthScale, 400);
  roadSurfaceIndex_ = rilvex::RoadSurfaceIndex(Get(kRoadSurface));
  // Edit states with exceedances from before the mode existed keep the old rules.
  const rilvex::DetectionMode unset = !Find(kExceedances) || Find(kExceedances)->empty()
                                          ? kDefaultDetectionMode
                                          : rilvex::DetectionMode::TpEben2007;
  detectionMode_ = ToDetectionMode(GetInt(kDetectionMode, ToInt(unset)));
  // A stored number that names no known mode gives the default mode, even when the file holds
  // exceedances; the old rules apply only where the key is missing.
  if (!IsKnown(detectionMode_)) detectionMode_ = kDefaultDetectionMode;
  troughLimitText_ = Get(kTroughLimit, kDefaultTroughLimit);
  ReadSettings();
  return true;
}

// The settings section comes from settings_, not from the map, so a settings key changed through
// Set alone does not reach the file.
std::string CBearbeitungsstand::FileText() const {
  // The literal is converted to code page 1252 because the file is written in that encoding.
  std::string out = "// Diese Datei darf nicht verändert werden!!!\r\nVERSION=40000\r\n"_cp1252;
  for (const KeyRule& rule : kKeysBeforeComparison) {
    // The computed keys are tested before the rule's kind: both are marked Always and would
    // otherwise be written with the value read from the old file.
    if (rule.key == kSavedWith) {
      AppendLine(out, rule.key, ProgramVersionText());
    } else if (rule.key == kKennung) {
      AppendLine(out, rule.key, Kennung());
    } else if (rule.written == Written::Always) {
      AppendLine(out, rule.key, Get(rule.key, rule.fallback));
    } else if (const std::string* value = Find(rule.key); value && *value != rule.fallback) {
      AppendLine(out, rule.key, *value);
    }
  }
  // The twelve keys of the comparison drives are built from the number and so cannot stand in the
  // table. They follow the IfSet rule: an empty path, offset "0" and mirror "0" leave no line.
  for (int n = 1; n <= 4; ++n) {
    const std::pair<std::string, std::string_view> comparison[] = {
        {ComparisonPathKey(n), ""}, {ComparisonOffsetKey(n), "0"}, {ComparisonMirrorKey(n), "0"}};
    for (const auto& [key, fallback] : comparison) {
      const std::string* value = Find(key);
      if (value && *value != fallback) AppendLine(out, key, *value);
    }
  }
  AppendSettingsLines(settings_, out);
  return out;
}

bool CBearbeitungsstand::SaveFile(Prompts& prompts,
                                  std::span<const std::filesystem::path> untouchable) {
  const std::string text = FileText();
  // A file that exists but could not be read holds edits this state knows nothing of.
  const WriteError error = readError_ != 0 ? WriteError{readError_, readFailure_}
                                           : WriteFileAtomically(path_, text, untouchable);
  if (error.number != 0) {
    // The message is put together in code page 1252, hence the conversion of the path.
    prompts.Show({"Fehler 7722:\nDie folgende Datei konnte nicht geöffnet werden:\n"_cp1252 +
                      Utf8ToCp1252(path_.string()) +
                      "\n\nGetLastError(): " + FormatInt(error.number),
                  "Fehler 7722", PromptIcon::Error, PromptButtons::Ok, PromptAnswer::Ok});
    return false;
  }
  // FileText wrote the settings straight from settings_; this brings their keys in the map into
  // line with the file. After a failed write the map stays as it was.
  WriteSettings(settings_);
  return true;
}

// Null means the key is missing, a pointer to an empty text that it is there without a value. The
// pointer holds until the key is removed or LoadFile clears the map.
const std::string* CBearbeitungsstand::Find(std::string_view key) const {
  const auto it = map_.find(std::string(key));
  return it == map_.end() ? nullptr : &it->second;
}

// The fallback stands in for a missing key only. A line "MANUVONBIS=" reads as an empty text, not
// as "-1;-1".
std::string CBearbeitungsstand::Get(std::string_view key, std::string_view fallback) const {
  const std::string* value = Find(key);
  return value ? *value : std::string(fallback);
}

int CBearbeitungsstand::GetInt(std::string_view key, int fallback) const {
  const std::string* value = Find(key);
  return value ? ParseLeadingInt(*value) : fallback;
}

// Changes the map alone. Values with a decoded copy need their own setter, or the copy and the
// file would differ: Set on "MASSSTAB_DER_LAENGE" leaves lengthScale_ at the old scale.
void CBearbeitungsstand::Set(std::string_view key, std::string_view value) {
  map_[std::string(key)] = std::string(value);
}

void CBearbeitungsstand::Remove(std::string_view key) { map_.erase(std::string(key)); }

bool CBearbeitungsstand::Contains(std::string_view key) const {
  return map_.contains(std::string(key));
}

void CBearbeitungsstand::ReadSettings() {
  const auto& entries = SettingEntries();
  // Without the reset, a setting whose key is missing would keep the value from before.
  settings_.Reset();
  for (int i = 0; i < FahrtEinstellungen::kCount; ++i) {
    const auto it = map_.find(entries[static_cast<std::size_t>(i)].editStateKey);
    if (it == map_.end()) continue;
    if (IsText(i)) {
      settings_.SetText(i, it->second);
    } else {
      settings_.SetNumber(i, ParseLeadingInt(it->second));
    }
  }
}

// Brings the settings keys of the map into line with source and, when file is given, appends the
// same lines to it. settings_ itself is not changed; LoadFile calls ReadSettings afterwards for
// that.
void CBearbeitungsstand::WriteSettings(const FahrtEinstellungen& source, std::string* file) {
  const auto& entries = SettingEntries();
  for (const int i : kSettingsOrder) {
    const std::string& key = entries[static_cast<std::size_t>(i)].editStateKey;
    if (IsDefault(source, i)) {
      // A default is stored as a missing key, so a key left from an earlier value has to go, or
      // ReadSettings would bring that value back.
      map_.erase(key);
    } else {
      map_[key] = SettingText(source, i);
    }
  }
  if (file) AppendSettingsLines(source, *file);
}

// The decoded copy and the map change together, because FileText writes this value from the map.
void CBearbeitungsstand::SetDetectionMode(rilvex::DetectionMode mode) {
  detectionMode_ = mode;
  Set(kDetectionMode, FormatInt(ToInt(mode)));
}

void CBearbeitungsstand::SetTroughLimitText(std::string_view text) {
  troughLimitText_ = std::string(text);
  Set(kTroughLimit, text);
}

void CBearbeitungsstand::SetLengthScale(int scale) {
  lengthScale_ = scale;
  Set(kLengthScale, FormatInt(scale));
}

// The surface is saved by name, and LoadFile looks the index up again from it. Index 0 and an
// index without a name both remove the key and count as 0.
void CBearbeitungsstand::SetRoadSurfaceIndex(int index) {
  const std::string_view name = RoadSurfaceName(index);
  if (index == 0 || name.empty()) {
    roadSurfaceIndex_ = 0;
    Remove(kRoadSurface);
    return;
  }
  roadSurfaceIndex_ = index;
  Set(kRoadSurface, name);
}

StationRange CBearbeitungsstand::ShownRange() const {
  return ParseManuVonBis(Get(kShownRange, kNoRange));
}

void CBearbeitungsstand::SetShownRange(StationRange range) {
  Set(kShownRange, FormatManuVonBis(range));
}

// Only the exact text "1" counts as mirrored; "TRUE" does not.
bool CBearbeitungsstand::Mirrored() const { return Get(kMirrored) == "1"; }

void CBearbeitungsstand::SetMirrored(bool mirrored) { Set(kMirrored, mirrored ? "1" : "0"); }

std::string CBearbeitungsstand::KilometrageText() const { return Get(kKilometrage); }

void CBearbeitungsstand::SetKilometrageText(std::string_view text) { Set(kKilometrage, text); }

std::optional<KilometrageValue> CBearbeitungsstand::Kilometrage() const {
  return ParseKilometrage(Get(kKilometrage));
}

int CBearbeitungsstand::StationOffset() const { return ParseStationOffset(Get(kOffset)); }

int CBearbeitungsstand::CalibrationValue() const { return GetInt(kCalibration, 0); }

void CBearbeitungsstand::SetCalibrationValue(int value) { Set(kCalibration, FormatInt(value)); }

// Returns a reference to avoid copying the text; the static empty string gives a missing key
// something that outlives the call. The reference ends with the key, and SetSectionsText changes
// the text behind it.
const std::string& CBearbeitungsstand::SectionsText() const {
  static const std::string kAbsent;
  const std::string* text = Find(kSections);
  return text ? *text : kAbsent;
}

void CBearbeitungsstand::SetSectionsText(std::string_view text) { Set(kSections, text); }

std::array<std::string, 3> CBearbeitungsstand::WholeRouteStatistics() const {
  return ParseSpeedStatistics(Get(kWholeRoute, kNoWholeRoute));
}

void CBearbeitungsstand::SetWholeRouteStatistics(const std::array<std::string, 3>& texts) {
  Set(kWholeRoute, FormatSpeedStatistics(texts));
}

// The lists exist here only as text. Each call parses anew and returns a copy, so an edit takes
// effect only through the setter, which must use the same TextListKind as the getter.
std::vector<TextListEntry> CBearbeitungsstand::StarTexts() const {
  return ParseTextList(Get(kStarTexts), TextListKind::Stations);
}

void CBearbeitungsstand::SetStarTexts(std::span<const TextListEntry> entries) {
  Set(kStarTexts, FormatTextList(entries, TextListKind::Stations));
}

std::vector<TextListEntry> CBearbeitungsstand::FreeTexts() const {
  return ParseTextList(Get(kFreeTexts), TextListKind::Stations);
}

void CBearbeitungsstand::SetFreeTexts(std::span<const TextListEntry> entries) {
  Set(kFreeTexts, FormatTextList(entries, TextListKind::Stations));
}

std::vector<TextListEntry> CBearbeitungsstand::RangeTexts() const {
  return ParseTextList(Get(kRangeTexts), TextListKind::Ranges);
}

void CBearbeitungsstand::SetRangeTexts(std::span<const TextListEntry> entries) {
  Set(kRangeTexts, FormatTextList(entries, TextListKind::Ranges));
}

std::vector<TextListEntry> CBearbeitungsstand::ExcludedRangeEntries() const {
  return ParseTextList(Get(kExcluded), TextListKind::Excluded);
}

void CBearbeitungsstand::SetExcludedRangeEntries(std::span<const TextListEntry> entries) {
  Set(kExcluded, FormatTextList(entries, TextListKind::Excluded));
}

std::vector<StoredExceedance> CBearbeitungsstand::StoredExceedances() const {
  return ParseExceedances(Get(kExceedances));
}

void CBearbeitungsstand::SetStoredExceedances(std::span<const StoredExceedance> exceedances) {
  Set(kExceedances, FormatExceedances(exceedances));
}

std::string CBearbeitungsstand::EvaluationSettingsRow() const { return Get(kEvaluationRow); }

void CBearbeitungsstand::SetEvaluationSettingsRow(std::string_view row) {
  Set(kEvaluationRow, row);
}

std::vector<RemarkGroup> CBearbeitungsstand::Remarks() const {
  return ParseRemarkGroups(Get(kRemarks));
}

void CBearbeitungsstand::SetRemarks(std::span<const RemarkGroup> groups) {
  Set(kRemarks, FormatRemarkGroups(groups));
}

// A value above the limit reads as empty instead of being cut. It stays in the map unchanged, and
// FileText still writes it.
std::string CBearbeitungsstand::HeaderValue(std::string_view key) const {
  const std::string* value = Find(key);
  return value && value->size() <= kMaxHeaderValueSize ? *value : std::string();
}

std::vector<DeclinedValue> CBearbeitungsstand::OversizedHeaderValues() const {
  std::vector<DeclinedValue> oversized;
  // These are the keys read through HeaderValue; a further one read that way belongs here too, or
  // its value would be held back without being listed.
  for (const std::string_view key :
       {kHeadings[0], kHeadings[1], kHeadings[2], kHeaderData, kHeaderFooter}) {
    const std::string* value = Find(key);
    if (value && value->size() > kMaxHeaderValueSize)
      oversized.push_back({std::string(key), value->size()});
  }
  return oversized;
}

// Looks at the stored text itself, so an oversized value counts as present although HeaderData
// returns an empty text for it.
bool CBearbeitungsstand::HasHeaderData() const {
  const std::string* value = Find(kHeaderData);
  return value && !value->empty();
}

std::string CBearbeitungsstand::HeaderData() const { return HeaderValue(kHeaderData); }

void CBearbeitungsstand::SetHeaderData(std::string_view text) { Set(kHeaderData, text); }

std::array<std::string, kHeaderFooterFields> CBearbeitungsstand::HeaderFooterFields() const {
  return ParseHeaderFooterFields(HeaderValue(kHeaderFooter));
}

void CBearbeitungsstand::SetHeaderFooterFields(std::span<const std::string> fields) {
  Set(kHeaderFooter, FormatHeaderFooterFields(fields));
}

// Other numbers read as empty and are ignored by SetHeading, which keeps line - 1 inside the
// array.
std::string CBearbeitungsstand::Heading(int line) const {
  return line >= 1 && line <= 3 ? HeaderValue(kHeadings[line - 1]) : std::string();
}

void CBearbeitungsstand::SetHeading(int line, std::string_view text) {
  if (line >= 1 && line <= 3) Set(kHeadings[line - 1], text);
}

ComparisonDriveEntry CBearbeitungsstand::ComparisonDrive(int n) const {
  return {Get(ComparisonPathKey(n)), Get(ComparisonOffsetKey(n)),
          Get(ComparisonMirrorKey(n)) == "1"};
}

// n should be 1 to 4, the numbers FileText writes. All three keys are set, even to defaults, so
// nothing of an earlier drive in this slot remains.
void CBearbeitungsstand::SetComparisonDrive(int n, const ComparisonDriveEntry& entry) {
  Set(ComparisonPathKey(n), entry.path);
  Set(ComparisonOffsetKey(n), entry.offset);
  Set(ComparisonMirrorKey(n), entry.mirror ? "1" : "0");
}

std::string CBearbeitungsstand::Kennung() const {
  // Two running sums over the bytes, as in Adler-32: a typed change in the headings or
  // the comment texts changes the code.
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  // The sums run on through the four values, so their order is part of the code. For "AB" in one
  // heading and nothing else, a goes 1, 66, 132 and b goes 0, 66, 198, giving 198 * 65536 + 132 =
  // 12976260; with everything empty the code is 1.
  for (const std::string_view key : {kHeadings[0], kHeadings[1], kHeadings[2], kStarTexts}) {
    const std::string value = Get(key);
    // LoadFile drops blanks and tabs at the end of a value. Leaving them out here as well keeps
    // the code the same before saving and after loading.
    for (const char c : TrimRightCSpace(value)) {
      // The cast keeps umlauts, which lie above 127 in code page 1252, from being added as
      // negative numbers where char is signed.
      a = (a + static_cast<unsigned char>(c)) % 65521;
      b = (b + a) % 65521;
    }
  }
  // b can reach 65520, and shifted by 16 bits that no longer fits a 32-bit int, hence the wider
  // type. a stays below 65536 and fills the low half without touching b.
  return FormatInt((static_cast<long long>(b) << 16) | a);
}

}  // namespace rilvex
