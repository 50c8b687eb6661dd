#include "document/RilvexDoc.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <unordered_map>

#include "editstate/EditStateValues.h"
#include "evaluation/Abschnitte.h"
#include "measurement/Readers.h"
#include "platform/Files.h"
#include "text/Cp1252.h"
#include "text/Numbers.h"

namespace rilvex {

namespace {

using namespace literals;

// The file name as shown and printed, in Windows-1252 like every text: a name in UTF-8
// (the system's spelling here and, through path, on Windows) is converted; one that is
// no UTF-8 is kept as the Windows-1252 it most likely is.
std::string TitleText(const std::filesystem::path& path) {
  const std::u8string u8 = path.filename().u8string();
  std::string name(u8.begin(), u8.end());
  if (const std::size_t slash = name.find_last_of('\\'); slash != std::string::npos)
    name.erase(0, slash + 1);
  char32_t cp = 0;
  for (std::size_t pos = 0; pos < name.size();)
    if (!DecodeUtf8(name, pos, cp)) return name;
  return Utf8ToCp1252(name);
}

}  // namespace

std::filesystem::path CRilvexDoc::EditStatePath(const std::filesystem::path& measurement) {
  std::filesystem::path path = measurement;
  path += ".zi4";
  return path;
}

std::filesystem::path CRilvexDoc::LockPath(const std::filesystem::path& measurement) {
  std::filesystem::path path = EditStatePath(measurement);
  path += ".lock";
  return path;
}

std::vector<std::filesystem::path> CRilvexDoc::OwnFiles(const std::filesystem::path& measurement) {
  std::vector<std::filesystem::path> own = {measurement, EditStatePath(measurement),
                                            LockPath(measurement)};
  for (const std::string& comments : CompanionCommentPaths(measurement.string()))
    own.emplace_back(comments);
  return own;
}

bool CRilvexDoc::IsFileOf(const std::filesystem::path& measurement,
                          const std::filesystem::path& candidate) {
  for (const auto& file : OwnFiles(measurement)) {
    if (IsSameFile(file, candidate)) return true;
  }
  return false;
}

bool CRilvexDoc::Open(const std::filesystem::path& path, DocumentHost& host) {
  Prompts& prompts = host.prompts;
  refusal_ = OpenRefusal::File;
  // 1. The file must be readable; a pipe is not even opened, as that would wait.
  if (const int special = SpecialFileError(path)) {
    prompts.Error(Utf8ToCp1252(path.string()) + ":\n" +
                  Utf8ToCp1252(std::system_category().message(special)));
    return false;
  }
  if (std::FILE* probe = OpenFile(path, "rb")) {
    std::fclose(probe);
  } else {
    prompts.Error(Utf8ToCp1252(path.string()) + ":\n" +
                  Utf8ToCp1252(std::system_category().message(errno)));
    return false;
  }
  ReleaseContents();
  // Whatever refuses the file from here on leaves the ".zi4" as it is.
  const auto refuse = [&](OpenRefusal why, const std::string& message) {
    discard_ = true;
    refusal_ = why;
    lock_.Release();
    prompts.Error(message);
    return false;
  };
  // A cancelled open is refused the same way, without a message.
  const auto cancelled = [&](int percent) {
    if (!host.progress || host.progress(percent)) return false;
    discard_ = true;
    refusal_ = OpenRefusal::Cancelled;
    lock_.Release();
    return true;
  };
  if (cancelled(0)) return false;

  // 3. The edit state, read and then written only by the program that holds its lock,
  // so that two programs never save over each other's edits. A missing one makes this
  // a new file; one that exists but cannot be read is never taken for new, as saving
  // would replace it.
  const std::filesystem::path zi4 = EditStatePath(path);
  unlocked_ = false;
  const FileLock::Outcome lock = host.writesEditState ? lock_.Acquire(LockPath(path), host.lockWait)
                                                      : FileLock::Outcome::Unavailable;
  if (lock == FileLock::Outcome::Busy) {
    const std::string holder =
        lock_.Holder().empty() ? "einem anderen Programm" : Utf8ToCp1252(lock_.Holder());
    return refuse(OpenRefusal::EditStateBusy,
                  "Die Datei wird gerade von " + holder + " bearbeitet:\n" +
                      Utf8ToCp1252(zi4.string()) +
                      "\n\nDie Messfahrtdatei wird nicht geöffnet."_cp1252);
  }
  // A lock that cannot be trusted keeps nobody out: the drive is shown, never saved.
  if (lock == FileLock::Outcome::Untrusted) {
    unlocked_ = true;
    prompts.Warning(
        "Die Bearbeitungsdatei\n"_cp1252 + Utf8ToCp1252(zi4.string()) +
        "\nkann nicht gesperrt werden: an Stelle ihrer Sperrdatei\n"_cp1252 +
        Utf8ToCp1252(LockPath(path).string()) +
        "\nliegt etwas anderes (ein Ordner, eine Verknüpfung, eine Pipe oder eine Datei mit "
        "einem zweiten Namen).\n\nDie Messfahrtdatei wird geöffnet, Bearbeitungen werden "
        "aber nicht gespeichert."_cp1252);
  }
  newFile_ = !state_.LoadFile(zi4, host.newDriveDefaults);
  if (!state_.ReadFailure().empty()) {
    return refuse(OpenRefusal::EditStateUnreadable,
                  "Die Bearbeitungsdatei\n"_cp1252 + Utf8ToCp1252(zi4.string()) +
                      "\nkann nicht gelesen werden: "_cp1252 + Utf8ToCp1252(state_.ReadFailure()) +
                      "\n\nDie Messfahrtdatei wird nicht geöffnet, damit die Bearbeitungen "
                      "darin erhalten bleiben."_cp1252);
  }
  for (const DeclinedValue& declined : state_.OversizedHeaderValues())
    prompts.Warning(DeclinedValueText(declined, Utf8ToCp1252(zi4.string())));

  if (cancelled(5)) return false;

  // 5, 6. The import; a file without data is refused, and nothing is written for it.
  const LoadResult read = drive_.LoadFromFile(path, prompts);
  if (!read.read)  // opened but not readable, a folder for one
    return refuse(OpenRefusal::File,
                  Utf8ToCp1252(path.string()) + ":\n" + Utf8ToCp1252(read.error));
  if (!drive_.IsLoaded() || drive_.Raw().empty())
    return refuse(OpenRefusal::File, "Unerwartetes Dateiformat.");
  if (cancelled(60)) return false;

  // 7. The adjustments that can be chosen only now.
  if (newFile_) {
    VorabanpassungenLogic dialog(drive_.RangeStart(), drive_.RangeEnd());
    const VorabanpassungenLogic::Result choice = host.firstOpenAdjustments(dialog);
    if (choice.reverse) state_.SetMirrored(true);
    if (!choice.kilometrageText.empty()) state_.SetKilometrageText(choice.kilometrageText);
  }

  // 8. Mirror and kilometrage.
  drive_.SetReverseFlag(state_.Mirrored());
  drive_.SetKilometrageText(state_.KilometrageText());
  drive_.ApplyKilometrage();

  // 9. An incomplete recording, told once: at the first opening.
  if (newFile_ && drive_.IsIncomplete()) {
    const long long start = drive_.RangeStart();
    const long long end = drive_.RangeEnd();
    prompts.Warning(
        "Achtung!\n\nDie Messreihe ist eventuell unvollständig bzw. wurde "
        "abgebrochen.\nEs stehen  "_cp1252 +
        Metres(std::llabs(end - start)) + " m  Messwerte zur Verfügung, von Station  "_cp1252 +
        Metres(start) + "  bis  " + Metres(end) + ".");
  }

  if (cancelled(65)) return false;

  // 10. The shown range, with its one-decimetre correction.
  StationRange range = state_.ShownRange();
  if (range.from == -1 && range.to == -1) {
    range = {drive_.RangeStart(), drive_.RangeEnd()};
    state_.SetShownRange(range);
  }
  // Wide, whatever range the drive holds.
  const long long endBefore = static_cast<long long>(drive_.RangeEnd()) - 1;
  const long long startBefore = static_cast<long long>(drive_.RangeStart()) - 1;
  if (range.from < range.to && range.to == endBefore) {
    range.to = drive_.RangeEnd();
    state_.SetShownRange(range);
  } else if (range.from >= range.to && range.from == startBefore) {
    range.from = drive_.RangeStart();
    state_.SetShownRange(range);
  }
  drive_.SetRange(range.from, range.to);

  // 11 to 15. Sections, offset, header data, calibration, comparison drives.
  PrepareSections(state_, drive_, host.sectionDefaults);
  if (cancelled(80)) return false;
  drive_.ShiftStations(state_.StationOffset());
  if (!state_.HasHeaderData() && !drive_.HeaderText().empty())
    state_.SetHeaderData(drive_.HeaderText());
  drive_.SetCalibrationValue(state_.CalibrationValue());
  LoadComparisonDrives(state_, comparisons_, prompts);
  if (cancelled(90)) return false;

  // 16, 17. The texts and the ranges without detection.
  BuildStarTexts();
  for (const TextListEntry& e : state_.FreeTexts())
    freeTexts_.push_back({e.station, 0, e.text, e.group});
  for (const TextListEntry& e : state_.RangeTexts())
    rangeTexts_.push_back({e.station, e.to, e.text, e.group});
  excluded_.SetAscending(drive_.IsAscending());
  excluded_.Load(state_);

  // 18. Path and title.
  path_ = path.string();
  filePath_ = path;
  title_ = TitleText(path);

  // 19. The exceedances.
  exceedances_.SetAscending(drive_.IsAscending());
  exceedances_.Load(state_, host.newDriveDefaults.Waehrung());
  if (cancelled(100)) return false;
  opened_ = true;
  refusal_ = OpenRefusal::None;
  return true;
}

void CRilvexDoc::BuildStarTexts() {
  for (int i = 0; i < drive_.DisplayedCount(); ++i) {
    if (!drive_.MarkedAt(i)) continue;
    const CommentSource source = drive_.CommentSourceAt(i);
    std::string text = source.comment;
    if (text.empty()) {
      text = Metres(source.station);
      text.insert(text.begin(), '(');
      text += ')';
    }
    starTexts_.push_back({source.station, source.fileStation, text, 0});
  }
  // The first star text of each station, found once: a drive with a comment at every
  // point has as many stored texts as star texts.
  std::unordered_map<int, std::size_t> firstAt;
  for (std::size_t k = 0; k < starTexts_.size(); ++k) firstAt.try_emplace(starTexts_[k].station, k);
  for (const TextListEntry& e : state_.StarTexts()) {
    const auto it = firstAt.find(e.station);
    if (it == firstAt.end()) continue;
    TEXTDATEN& star = starTexts_[it->second];
    star.text = e.text;
    star.group = e.group;
  }
}

void CRilvexDoc::ReleaseContents() {
  WriteTextLists();
  starTexts_.clear();
  freeTexts_.clear();
  rangeTexts_.clear();
}

void CRilvexDoc::WriteTextLists() {
  std::vector<TextListEntry> stars;
  for (const TEXTDATEN& t : starTexts_) stars.push_back({t.station, 0, t.text, t.group});
  std::vector<TextListEntry> free;
  for (const TEXTDATEN& t : freeTexts_) free.push_back({t.station, 0, t.text, t.group});
  std::vector<TextListEntry> ranges;
  for (const BEREICHSTEXTDATEN& t : rangeTexts_) ranges.push_back({t.from, t.to, t.text, t.group});
  state_.SetStarTexts(stars);
  state_.SetFreeTexts(free);
  state_.SetRangeTexts(ranges);
  excluded_.Store(state_);
}

bool CRilvexDoc::StoreEditState(Prompts& prompts) {
  // The excluded ranges go with the exceedances: they decide what the evaluation counts.
  excluded_.Store(state_);
  exceedances_.Store(state_);
  if (unlocked_) return false;  // told at the opening
  std::vector<std::filesystem::path> untouchable;
  if (!filePath_.empty()) untouchable = OwnFiles(filePath_);
  std::erase(untouchable, state_.Path());
  return state_.SaveFile(prompts, untouchable);
}

bool CRilvexDoc::StoreTexts(Prompts& prompts) {
  WriteTextLists();
  // A document without its file (refused, or made in memory) has nowhere to write.
  if (!opened_) return true;
  return StoreEditState(prompts);
}

bool CRilvexDoc::Close(Prompts& prompts) {
  if (!opened_) return true;
  opened_ = false;
  ReleaseContents();
  bool stored = true;
  if (unlocked_) {
    stored = false;
  } else if (discard_) {
    std::error_code ignored;  // a missing file is no error
    std::filesystem::remove(state_.Path(), ignored);
  } else {
    stored = StoreEditState(prompts);
  }
  lock_.Release();
  return stored;
}

bool CRilvexDoc::ConfirmReset(Prompts& prompts) {
  return prompts.AskYesNoCancel(
             "ACHTUNG!\n\nAlle Bearbeitungen seit dem erstmaligen Laden der Messfahrtdatei werden "
             "verworfen und die Datei wird geschlossen. Beim nächsten Öffnen der Messfahrtdatei "
             "wird diese also so behandelt, als würde sie erstmalig geöffnet.\n\nWollen Sie "
             "wirklich alle Bearbeitungen verwerfen?"_cp1252,
             PromptAnswer::No) == PromptAnswer::Yes;
}

void CRilvexDoc::RebuildReport() {
  report_ = ReportProgram::Build(state_, exceedances_.ReportLines(), excluded_);
}

}  // namespace rilvex
