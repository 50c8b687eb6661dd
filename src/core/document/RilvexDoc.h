// The document: one opened measurement file with everything the user did to it. It
// owns the main drive, four comparison drives, the edit state of the ".zi4" file beside
// the measurement file, and the lists the user edits. The measurement file is only ever
// read; every edit reaches the disk through the ".zi4" file.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/ComparisonDrives.h"
#include "editstate/Bearbeitungsstand.h"
#include "evaluation/Exceedances.h"
#include "evaluation/ReportProgram.h"
#include "measurement/AdjustmentDialogs.h"
#include "measurement/MessFahrtDaten.h"
#include "platform/FileLock.h"
#include "platform/Prompts.h"
#include "settings/FahrtEinstellungen.h"
#include "settings/SectionDefaults.h"

namespace rilvex {

// A star text (at a measurement comment) or a free text (at an anchor station).
struct TEXTDATEN {
  int station = 0;
  int second = 0;  // star texts: the file station; free texts: read by nothing
  std::string text;
  int group = 0;  // display group 0 to 5
  friend bool operator==(const TEXTDATEN&, const TEXTDATEN&) = default;
};

// A text over a station range.
struct BEREICHSTEXTDATEN {
  int from = 0;
  int to = 0;
  std::string text;
  int group = 0;
  friend bool operator==(const BEREICHSTEXTDATEN&, const BEREICHSTEXTDATEN&) = default;
};

// The last two click stations as "%ld" texts: entry 0 the newest, an empty entry none.
class CFifo {
 public:
  // Entry 0 moves to entry 1.
  void Push(std::string text) {
    entries_[1] = std::move(entries_[0]);
    entries_[0] = std::move(text);
  }
  const std::string& Entry(int i) const { return entries_[i == 0 ? 0 : 1]; }

 private:
  std::string entries_[2];
};

// What opening asks of the program around the document.
struct DocumentHost {
  Prompts& prompts;
  // The defaults for new drives and the currency (0 EUR, 1 CHF) of the application.
  const FahrtEinstellungen& newDriveDefaults;
  // The dialog "Datenanpassungen" at the first opening of a file; closing it without OK
  // is Closed().
  std::function<VorabanpassungenLogic::Result(VorabanpassungenLogic&)> firstOpenAdjustments;
  // A document that will write its ".zi4" holds the lock beside it while open, waiting
  // this long for another program to let go of it.
  bool writesEditState = true;
  std::chrono::milliseconds lockWait{2000};
  // Told how far the open has come, 0 to 100, between its steps; false cancels it, and
  // the document is then not opened and nothing is written. Empty: not told.
  std::function<bool(int percent)> progress{};
  // What the sections of a drive opened for the first time are proposed with.
  SectionDefaults sectionDefaults{};
};

// Why an open failed.
enum class OpenRefusal {
  None,
  File,                 // the measurement file cannot be read or holds no data
  EditStateUnreadable,  // its ".zi4" exists but cannot be read
  EditStateBusy,        // another program edits it
  Cancelled,            // the user stopped it while it read
};

class CRilvexDoc {
 public:
  // The open sequence; false leaves no usable document and writes or deletes no ".zi4".
  bool Open(const std::filesystem::path& path, DocumentHost& host);
  OpenRefusal Refusal() const { return refusal_; }

  // The exceedances and excluded ranges into the edit state, then the ".zi4" file.
  bool StoreEditState(Prompts& prompts);
  // The four text lists into the edit state; the lists are emptied.
  void ReleaseContents();
  // The end of the document writes no edit state and deletes the ".zi4" instead.
  void DiscardEdits() { discard_ = true; }
  bool Discarding() const { return discard_; }
  // Closing: ReleaseContents, then StoreEditState, or the ".zi4" deleted. Nothing for a
  // document whose file was refused. False when the ".zi4" could not be written.
  bool Close(Prompts& prompts);

  // The reset command's question; true when the user wants every edit discarded.
  static bool ConfirmReset(Prompts& prompts);

  CMessFahrtDaten& Drive() { return drive_; }
  const CMessFahrtDaten& Drive() const { return drive_; }
  ComparisonSlots& Comparisons() { return comparisons_; }
  const ComparisonSlots& Comparisons() const { return comparisons_; }
  CBearbeitungsstand& EditState() { return state_; }
  const CBearbeitungsstand& EditState() const { return state_; }
  ExceedanceList& Exceedances() { return exceedances_; }
  const ExceedanceList& Exceedances() const { return exceedances_; }
  ExcludedRanges& Excluded() { return excluded_; }
  const ExcludedRanges& Excluded() const { return excluded_; }
  std::vector<TEXTDATEN>& StarTexts() { return starTexts_; }
  const std::vector<TEXTDATEN>& StarTexts() const { return starTexts_; }
  std::vector<TEXTDATEN>& FreeTexts() { return freeTexts_; }
  const std::vector<TEXTDATEN>& FreeTexts() const { return freeTexts_; }
  std::vector<BEREICHSTEXTDATEN>& RangeTexts() { return rangeTexts_; }
  const std::vector<BEREICHSTEXTDATEN>& RangeTexts() const { return rangeTexts_; }
  ReportProgram& Report() { return report_; }
  // The report program built anew from the edit state, the exceedances and the ranges.
  void RebuildReport();
  const ReportProgram& Report() const { return report_; }
  // The two stations the user clicked last in the diagram.
  CFifo& Clicks() { return clicks_; }
  const CFifo& Clicks() const { return clicks_; }
  const std::string& Path() const { return path_; }
  const std::string& Title() const { return title_; }
  // The measurement file as it was opened; Path() as a path, on every system.
  const std::filesystem::path& FilePath() const { return filePath_; }
  bool WasNewFile() const { return newFile_; }
  // Opened although its lock could not be taken (something else lies at the lock's
  // name): nothing is written for it, and its ".zi4" is neither stored nor deleted.
  bool Unlocked() const { return unlocked_; }

  // After a text dialog's OK: the four text lists into the edit state, which is then
  // written, so that the ".zi4" holds the change at once. The lists stay.
  bool StoreTexts(Prompts& prompts);

  // The ".zi4" of a measurement file: the whole name with ".zi4" appended.
  static std::filesystem::path EditStatePath(const std::filesystem::path& measurement);
  // The lock file beside the ".zi4".
  static std::filesystem::path LockPath(const std::filesystem::path& measurement);
  // The measurement file itself and the files that belong to it (its ".zi4", the lock,
  // the comment files), which no output may overwrite.
  static std::vector<std::filesystem::path> OwnFiles(const std::filesystem::path& measurement);
  // True for one of OwnFiles, by whatever name.
  static bool IsFileOf(const std::filesystem::path& measurement,
                       const std::filesystem::path& candidate);

 private:
  void BuildStarTexts();
  void WriteTextLists();

  CMessFahrtDaten drive_;
  ComparisonSlots comparisons_;
  CBearbeitungsstand state_;
  ExceedanceList exceedances_;
  std::vector<BEREICHSTEXTDATEN> rangeTexts_;
  ExcludedRanges excluded_;
  std::vector<TEXTDATEN> starTexts_;
  std::vector<TEXTDATEN> freeTexts_;
  CFifo clicks_;
  ReportProgram report_;
  std::string title_;
  std::filesystem::path filePath_;
  std::string path_;
  bool discard_ = false;
  bool newFile_ = false;
  bool opened_ = false;  // a refused file leaves a document that writes nothing
  bool unlocked_ = false;
  OpenRefusal refusal_ = OpenRefusal::None;
  FileLock lock_;
};

}  // namespace rilvex
