// The value syntaxes of the structured edit-state keys: reading and writing them, and
// nothing of what they mean, which belongs to the sections, exceedances, texts and
// header data that use them.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rilvex {

// Stations, offsets and kilometrage of the edit state are bounded like the stations
// of a measurement file: a number beyond any real drive is taken as not given, so
// that sums and differences of stations stay inside an int.
inline constexpr int kMaxEditStateStation = 1'000'000'000;

// MANUVONBIS, "%ld;%ld": the shown station range; -1;-1 means not chosen. A number
// that does not read stays -1; a range with an end beyond the bound is not chosen.
struct StationRange {
  int from = -1;
  int to = -1;
  friend bool operator==(StationRange, StationRange) = default;
};
StationRange ParseManuVonBis(std::string_view value);
std::string FormatManuVonBis(StationRange range);

// KILOMETRIERUNG_ANGEPASST, "%ld;%d": a station and a flag; nothing unless both read
// and the station lies within the bound.
struct KilometrageValue {
  int station = 0;
  int flag = 0;
  friend bool operator==(KilometrageValue, KilometrageValue) = default;
};
std::optional<KilometrageValue> ParseKilometrage(std::string_view value);
std::string FormatKilometrage(KilometrageValue value);

// DEZIMETER_OFFSET, a decimal integer: 0 when it does not read or lies beyond the bound.
int ParseStationOffset(std::string_view value);

// The text lists: STERNTEXTE and FREIETEXTE ("%ld_%s<%d>_"), BEREICHSTEXTE
// ("%ld_%ld_%s<%d>_") and BEREICHOHNEERKENNUNGDATEN (triples "%ld_%ld_%s" joined by "_").
enum class TextListKind { Stations, Ranges, Excluded };
struct TextListEntry {
  int station = 0;   // or the start of a range
  int to = 0;        // the end of a range
  std::string text;  // unescaped
  int group = 0;     // display group; the excluded ranges have none
  friend bool operator==(const TextListEntry&, const TextListEntry&) = default;
};
std::vector<TextListEntry> ParseTextList(std::string_view value, TextListKind kind);
std::string FormatTextList(std::span<const TextListEntry> entries, TextListKind kind);

// UEBERSCHREITUNGSDATEN_1: "[%ld;%d;%ld;%d;%d;%d;;%.1lf;;]" per exceedance. Reading
// takes station, value, p, the considered flag (anything but "0" is considered) and the
// speed (comma or point); number and page are recomputed by their owner and read as 0.
struct StoredExceedance {
  int station = 0;
  int value = 0;
  int p = 0;
  int number = 0;
  int page = 0;
  bool considered = true;
  double speed = -1.0;
  friend bool operator==(const StoredExceedance&, const StoredExceedance&) = default;
};
std::vector<StoredExceedance> ParseExceedances(std::string_view value);
std::string FormatExceedances(std::span<const StoredExceedance> exceedances);

// UEBERSCHREITUNGSDATEN_2 when the key is empty at open: ";"-separated fields, field 5
// the currency.
inline constexpr std::string_view kDefaultEvaluationRow = "0.0;1.0;0.60;;;EUR;;;;;;;;;;;;";
// The default row for the application's currency (0 EUR, 1 CHF).
std::string DefaultEvaluationRow(int currency);
std::string EvaluationRowCurrency(std::string_view row);

// UEBERSCHREITUNGSDATEN_4: "[" key "¿" remark "¿" flag "]" per remark; the value is
// remark and flag joined by "¿", anything after a third "¿" dropped. Brackets inside a
// value are written as parentheses.
using RemarkGroup = std::pair<std::string, std::string>;
std::vector<RemarkGroup> ParseRemarkGroups(std::string_view value);
std::string FormatRemarkGroups(std::span<const RemarkGroup> groups);

// KOPFDATEN: up to eight items joined by "¿", trailing separators removed. Unlabelled
// items mean, by position:
enum HeaderItemIndex : int {
  kItemMeasurementTime,
  kItemOffice,
  kItemDepartment,
  kItemTester,
  kItemStreetType,
  kItemStreetNumber,
  kHeaderItemsNamed,  // the two items after these carry no label of their own
};
std::vector<std::string> ParseHeaderItems(std::string_view value);
std::string FormatHeaderItems(std::span<const std::string> items);

// KOPFFUSSDATEN: "[1][" then 27 fields each closed by "¿", then "]".
inline constexpr std::size_t kHeaderFooterFields = 27;
enum HeaderFooterField : int {
  kClient1,  // three lines of the client
  kClient2,
  kClient3,
  kContractor1,  // three lines of the contractor
  kContractor2,
  kContractor3,
  kOrderNumber,
  kProject1,  // two lines of the construction project
  kProject2,
  kMeasuredBy,
  kMeasuredOn,
  kRoute,
  kLaneDirection,
  kMeasuringLinePosition,
  kMeasuringLineNumber,
  kPresent1,  // first line of those present at the measurement
  kCheckedBy,
  kCheckedOn,
  kForContractor,
  kForContractorDate,
  kForClient,
  kForClientDate,
  kWeather,
  kDevice,
  kCalibrationValidUntil,
  kMeanSpeed,  // typed only for drives without speed values
  kPresent2,   // second line of those present
};
static_assert(kPresent2 + 1 == kHeaderFooterFields);
std::array<std::string, kHeaderFooterFields> ParseHeaderFooterFields(std::string_view value);
std::string FormatHeaderFooterFields(std::span<const std::string> fields);

// STATGES: mean speed, standard deviation and coefficient of variation, "%s|%s|%s".
std::array<std::string, 3> ParseSpeedStatistics(std::string_view value);
std::string FormatSpeedStatistics(const std::array<std::string, 3>& texts);

// VGL_PATH_n, VGL_OFF_n and VGL_MIRROR_n of comparison drive n (1 to 4): its file, its
// offset as stored and whether it is mirrored ("1").
struct ComparisonDriveEntry {
  std::string path;
  std::string offset;
  bool mirror = false;
  friend bool operator==(const ComparisonDriveEntry&, const ComparisonDriveEntry&) = default;
};

// The heading lines, KOPFDATEN and KOPFFUSSDATEN longer than this hold far more than a
// sheet prints of them; only a hand-edited file has them. They are kept in the file as
// they are, but read as empty, and the document says so when it opens.
inline constexpr std::size_t kMaxHeaderValueSize = 64 * 1024;
struct DeclinedValue {
  std::string key;
  std::size_t size = 0;
  friend bool operator==(const DeclinedValue&, const DeclinedValue&) = default;
};
// What the user is told of one.
std::string DeclinedValueText(const DeclinedValue& value, std::string_view zi4Path);

std::string ComparisonPathKey(int n);
std::string ComparisonOffsetKey(int n);
std::string ComparisonMirrorKey(int n);

}  // namespace rilvex
