// The edit state of a document: every edit the user makes to a measurement file, as a
// key/value map mirrored in the ".zi4" file beside it, with a few values decoded from
// the map. The measurement file itself is never written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Prompts.h"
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
  // was, reports "Fehler 7722" and changes nothing in memory.
  bool SaveFile(Prompts& prompts);
  // What SaveFile writes, without writing it.
  std::string FileText() const;

  std::string Get(std::string_view key, std::string_view fallback = {}) const;
  int GetInt(std::string_view key, int fallback) const;
  void Set(std::string_view key, std::string_view value);
  void Remove(std::string_view key);
  bool Contains(std::string_view key) const;
  const CMapString2String& Map() const { return map_; }

  // Drive settings to and from the map. WriteSettings keeps only the entries that
  // differ from the built-in defaults; with `file` it also appends their lines there.
  void ReadSettings();
  void WriteSettings(const FahrtEinstellungen& source, std::string* file = nullptr);

  const FahrtEinstellungen& Settings() const { return settings_; }
  FahrtEinstellungen& MutableSettings() { return settings_; }
  int DetectionMode() const { return detectionMode_; }
  void SetDetectionMode(int mode);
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
  std::string Kennung() const;

  FahrtEinstellungen settings_;
  int detectionMode_ = 1;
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
