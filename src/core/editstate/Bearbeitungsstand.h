// The edit state of a document: every edit the user makes to a measurement file, as a
// key/value map mirrored in the ".zi4" file beside it, with a few values decoded from
// the map. The measurement file itself is never written.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editstate/EditStateValues.h"
#include "platform/Prompts.h"
#include "settings/DetectionMode.h"
#include "settings/FahrtEinstellungen.h"

namespace rilvex {

// Keys are case-sensitive; the map has no order of its own.
using CMapString2String = std::unordered_map<std::string, std::string>;

// "%02i%02i%02i%03i" of the running program's version, e.g. "040551000".
std::string ProgramVersionText();

class CBearbeitungsstand {
 public:
  CBearbeitungsstand() { ResetDecoded(); }

  // Reads the file; when it is missing or unreadable, starts a new edit state from
  // `newDriveDefaults` and returns false. An unreadable one is told by ReadFailure.
  bool LoadFile(const std::filesystem::path& path, const FahrtEinstellungen& newDriveDefaults);
  // Why a file that exists could not be read, as the system says; empty when it was
  // read or does not exist. Such a file is never written over.
  const std::string& ReadFailure() const { return readFailure_; }
  // Writes the whole file, atomically: a failed write leaves the previous file as it
  // was, reports "Fehler 7722" and changes nothing in memory. None of `untouchable` (the
  // measurement file and its other files) is ever written in its stead.
  bool SaveFile(Prompts& prompts, std::span<const std::filesystem::path> untouchable = {});
  // What SaveFile writes, without writing it.
  std::string FileText() const;

  std::string Get(std::string_view key, std::string_view fallback = {}) const;
  int GetInt(std::string_view key, int fallback) const;
  void Set(std::string_view key, std::string_view value);
  void Remove(std::string_view key);
  bool Contains(std::string_view key) const;
  const CMapString2String& Map() const { return map_; }

  // The typed face of the map. Above this layer nothing names a key: each value is read
  // and written here, with its default and its stored format.

  // The shown station range; -1;-1 until one is chosen.
  StationRange ShownRange() const;
  void SetShownRange(StationRange range);
  // The drive is shown mirrored.
  bool Mirrored() const;
  void SetMirrored(bool mirrored);
  // The adjusted kilometrage as stored ("" when none); the drive reads the text itself.
  std::string KilometrageText() const;
  void SetKilometrageText(std::string_view text);
  std::optional<KilometrageValue> Kilometrage() const;
  // Decimetres added to every station; 0 by default.
  int StationOffset() const;
  // Tenths of a millimetre added to every displayed value; 0 by default.
  int CalibrationValue() const;
  void SetCalibrationValue(int value);

  // The section groups as stored.
  const std::string& SectionsText() const;
  void SetSectionsText(std::string_view text);
  // Mean speed, standard deviation and coefficient of variation of the whole route;
  // "-", "" and "-" before the sections were ever set.
  std::array<std::string, 3> WholeRouteStatistics() const;
  void SetWholeRouteStatistics(const std::array<std::string, 3>& texts);

  // The comment texts at stations, the free texts and the range texts.
  std::vector<TextListEntry> StarTexts() const;
  void SetStarTexts(std::span<const TextListEntry> entries);
  std::vector<TextListEntry> FreeTexts() const;
  void SetFreeTexts(std::span<const TextListEntry> entries);
  std::vector<TextListEntry> RangeTexts() const;
  void SetRangeTexts(std::span<const TextListEntry> entries);
  // The ranges without detection: station, to and remark of each.
  std::vector<TextListEntry> ExcludedRangeEntries() const;
  void SetExcludedRangeEntries(std::span<const TextListEntry> entries);

  // The stored exceedances, the evaluation settings row ("" when none is stored) and
  // the remarks by their key.
  std::vector<StoredExceedance> StoredExceedances() const;
  void SetStoredExceedances(std::span<const StoredExceedance> exceedances);
  std::string EvaluationSettingsRow() const;
  void SetEvaluationSettingsRow(std::string_view row);
  std::vector<RemarkGroup> Remarks() const;
  void SetRemarks(std::span<const RemarkGroup> groups);

  // The header values longer than kMaxHeaderValueSize: kept in the file, read as empty.
  std::vector<DeclinedValue> OversizedHeaderValues() const;
  // Whether the header data holds anything, even a value too long to read.
  bool HasHeaderData() const;
  // The measurement's header data: items joined by 0xBF, "" when none.
  std::string HeaderData() const;
  void SetHeaderData(std::string_view text);
  // The header and footer texts of the printout, by HeaderFooterField.
  std::array<std::string, kHeaderFooterFields> HeaderFooterFields() const;
  void SetHeaderFooterFields(std::span<const std::string> fields);
  // Heading line 1, 2 or 3 of the diagram pages; "" for any other line.
  std::string Heading(int line) const;
  void SetHeading(int line, std::string_view text);

  // Comparison drive n (1 to 4); an empty path is no drive.
  ComparisonDriveEntry ComparisonDrive(int n) const;
  void SetComparisonDrive(int n, const ComparisonDriveEntry& entry);

  // Drive settings to and from the map. WriteSettings keeps only the entries that
  // differ from the built-in defaults; with `file` it also appends their lines there.
  void ReadSettings();
  void WriteSettings(const FahrtEinstellungen& source, std::string* file = nullptr);

  const FahrtEinstellungen& Settings() const { return settings_; }
  FahrtEinstellungen& MutableSettings() { return settings_; }
  rilvex::DetectionMode DetectionMode() const { return detectionMode_; }
  void SetDetectionMode(rilvex::DetectionMode mode);
  const std::string& TroughLimitText() const { return troughLimitText_; }
  void SetTroughLimitText(std::string_view text);
  int LengthScale() const { return lengthScale_; }
  void SetLengthScale(int scale);
  int RoadSurfaceIndex() const { return roadSurfaceIndex_; }
  // Index 0 removes the key.
  void SetRoadSurfaceIndex(int index);
  bool IsLoaded() const { return loaded_; }
  const std::filesystem::path& Path() const { return path_; }
  void SetPath(std::filesystem::path path) { path_ = std::move(path); }

 private:
  void ResetDecoded();
  // The stored value, null when the key is absent.
  const std::string* Find(std::string_view key) const;
  std::string HeaderValue(std::string_view key) const;
  std::string Kennung() const;

  FahrtEinstellungen settings_;
  rilvex::DetectionMode detectionMode_ = kDefaultDetectionMode;
  std::string troughLimitText_;
  int lengthScale_ = 400;
  int roadSurfaceIndex_ = 0;
  bool loaded_ = false;
  int readError_ = 0;
  std::string readFailure_;
  std::filesystem::path path_;
  CMapString2String map_;
};

}  // namespace rilvex
