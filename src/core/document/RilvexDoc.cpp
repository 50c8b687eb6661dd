#include "document/RilvexDoc.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <unordered_map>

#include "editstate/EditStateValues.h"
#include "evaluation/Abschnitte.h"
#include "platform/Files.h"
#include "text/Cp1252.h"
#include "text/Numbers.h"

namespace rilvex {

namespace {

using namespace literals;

std::string Metres(long long decimetres) { return FormatDecimal(decimetres / 10.0, 1); }

}  // namespace

std::filesystem::path CRilvexDoc::EditStatePath(const std::filesystem::path& measurement) {
  std::filesystem::path path = measurement;
  path += ".zi4";
  return path;
}

bool CRilvexDoc::Open(const std::filesystem::path& path, DocumentHost& host) {
  Prompts& prompts = host.prompts;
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

  // 3. The edit state; a missing one makes this a new file.
  newFile_ = !state_.LoadFile(EditStatePath(path), host.newDriveDefaults);
  for (const DeclinedValue& declined : DeclineOversizedHeaderValues(state_))
    prompts.Warning(DeclinedValueText(declined, Utf8ToCp1252(state_.Path().string())));

  // 5, 6. The import; a file without data is refused, and nothing is written for it.
  const LoadResult read = drive_.LoadFromFile(path, prompts);
  if (!read.read) {  // opened but not readable, a folder for one
    discard_ = true;
    prompts.Error(Utf8ToCp1252(path.string()) + ":\n" + Utf8ToCp1252(read.error));
    return false;
  }
  if (!drive_.IsLoaded() || drive_.Raw().empty()) {
    discard_ = true;
    prompts.Error("Unerwartetes Dateiformat.");
    return false;
  }

  // 7. The adjustments that can be chosen only now.
  if (newFile_) {
    VorabanpassungenLogic dialog(drive_.RangeStart(), drive_.RangeEnd());
    const VorabanpassungenLogic::Result choice = host.firstOpenAdjustments(dialog);
    if (choice.reverse) state_.Set("BOOL_SPIEGELN", "1");
    if (!choice.kilometrageText.empty())
      state_.Set("KILOMETRIERUNG_ANGEPASST", choice.kilometrageText);
  }

  // 8. Mirror and kilometrage.
  drive_.SetReverseFlag(state_.Get("BOOL_SPIEGELN") == "1");
  drive_.SetKilometrageText(state_.Get("KILOMETRIERUNG_ANGEPASST"));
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

  // 10. The shown range, with its one-decimetre correction.
  StationRange range = ParseManuVonBis(state_.Get("MANUVONBIS", "-1;-1"));
  if (range.from == -1 && range.to == -1) {
    range = {drive_.RangeStart(), drive_.RangeEnd()};
    state_.Set("MANUVONBIS", FormatManuVonBis(range));
  }
  // Wide, whatever range the drive holds.
  const long long endBefore = static_cast<long long>(drive_.RangeEnd()) - 1;
  const long long startBefore = static_cast<long long>(drive_.RangeStart()) - 1;
  if (range.from < range.to && range.to == endBefore) {
    range.to = drive_.RangeEnd();
    state_.Set("MANUVONBIS", FormatManuVonBis(range));
  } else if (range.from >= range.to && range.from == startBefore) {
    range.from = drive_.RangeStart();
    state_.Set("MANUVONBIS", FormatManuVonBis(range));
  }
  drive_.SetRange(range.from, range.to);

  // 11 to 15. Sections, offset, header data, calibration, comparison drives.
  PrepareSections(state_, drive_);
  drive_.ShiftStations(ParseStationOffset(state_.Get("DEZIMETER_OFFSET")));
  if (state_.Get("KOPFDATEN").empty() && !drive_.HeaderText().empty())
    state_.Set("KOPFDATEN", drive_.HeaderText());
  drive_.SetCalibrationValue(state_.GetInt("KALIBRIERWERT", 0));
  LoadComparisonDrives(state_, comparisons_, prompts);

  // 16, 17. The texts and the ranges without detection.
  BuildStarTexts();
  for (const TextListEntry& e : ParseTextList(state_.Get("FREIETEXTE"), TextListKind::Stations))
    freeTexts_.push_back({e.station, 0, e.text, e.group});
  for (const TextListEntry& e : ParseTextList(state_.Get("BEREICHSTEXTE"), TextListKind::Ranges))
    rangeTexts_.push_back({e.station, e.to, e.text, e.group});
  excluded_.SetAscending(drive_.IsAscending());
  excluded_.Load(state_);

  // 18. Path and title.
  path_ = path.string();
  const std::size_t slash = path_.find_last_of("\\/");
  title_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);

  // 19. The exceedances.
  exceedances_.SetAscending(drive_.IsAscending());
  exceedances_.Load(state_, host.newDriveDefaults.Waehrung());
  opened_ = true;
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
  for (const TextListEntry& e : ParseTextList(state_.Get("STERNTEXTE"), TextListKind::Stations)) {
    const auto it = firstAt.find(e.station);
    if (it == firstAt.end()) continue;
    TEXTDATEN& star = starTexts_[it->second];
    star.text = e.text;
    star.group = e.group;
  }
}

void CRilvexDoc::ReleaseContents() {
  std::vector<TextListEntry> stars;
  for (const TEXTDATEN& t : starTexts_) stars.push_back({t.station, 0, t.text, t.group});
  std::vector<TextListEntry> free;
  for (const TEXTDATEN& t : freeTexts_) free.push_back({t.station, 0, t.text, t.group});
  std::vector<TextListEntry> ranges;
  for (const BEREICHSTEXTDATEN& t : rangeTexts_) ranges.push_back({t.from, t.to, t.text, t.group});
  state_.Set("STERNTEXTE", FormatTextList(stars, TextListKind::Stations));
  state_.Set("FREIETEXTE", FormatTextList(free, TextListKind::Stations));
  state_.Set("BEREICHSTEXTE", FormatTextList(ranges, TextListKind::Ranges));
  excluded_.Store(state_);
  starTexts_.clear();
  freeTexts_.clear();
  rangeTexts_.clear();
}

bool CRilvexDoc::StoreEditState(Prompts& prompts) {
  exceedances_.Store(state_);
  return state_.SaveFile(prompts);
}

void CRilvexDoc::Close(Prompts& prompts) {
  if (!opened_) return;
  ReleaseContents();
  if (discard_) {
    std::error_code ignored;  // a missing file is no error
    std::filesystem::remove(state_.Path(), ignored);
    return;
  }
  StoreEditState(prompts);
}

bool CRilvexDoc::ConfirmReset(Prompts& prompts) {
  return prompts.AskYesNoCancel(
             "ACHTUNG!\n\nAlle Bearbeitungen seit dem erstmaligen Laden der Messfahrtdatei werden "
             "verworfen und die Datei wird geschlossen. Beim nächsten Öffnen der Messfahrtdatei "
             "wird diese also so behandelt, als würde sie erstmalig geöffnet.\n\nWollen Sie "
             "wirklich alle Bearbeitungen verwerfen?"_cp1252,
             PromptAnswer::No) == PromptAnswer::Yes;
}

}  // namespace rilvex
