#include "document/ComparisonDrives.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "editstate/EditStateValues.h"
#include "measurement/ImportFile.h"
#include "platform/Files.h"
#include "settings/FahrtEinstellungen.h"
#include "text/Cp1252.h"
#include "text/Numbers.h"

namespace rilvex {

namespace {

using namespace literals;

// A station (dm) as kilometres with four decimals and a decimal comma.
std::string KilometresText(long long station, std::string_view unit = " km") {
  std::string text = FormatDecimal(static_cast<double>(station) / 10000.0, 4);
  std::replace(text.begin(), text.end(), '.', ',');
  return text.append(unit);
}

// The file's bytes, or nothing for a missing, unreadable or too large file; only the
// last is told.
std::optional<std::string> ReadComparisonFile(const std::string& path, Prompts& prompts) {
  std::error_code unknown;
  const std::uintmax_t size = std::filesystem::file_size(std::filesystem::path(path), unknown);
  if (!unknown && size > kMaxComparisonFileBytes) {
    prompts.Warning("Die Vergleichsfahrt\n"_cp1252 + path + "\nist mit " +
                    FormatInt(static_cast<long long>(size >> 20)) +
                    " MB zu groß (höchstens "_cp1252 +
                    FormatInt(static_cast<long long>(kMaxComparisonFileBytes >> 20)) +
                    " MB) und wird nicht geladen.");
    return std::nullopt;
  }
  std::string bytes;
  if (!ReadWholeFile(path, bytes, nullptr, kMaxComparisonFileBytes).empty()) return std::nullopt;
  return bytes;
}

}  // namespace

void LoadComparisonDrives(const CBearbeitungsstand& state, ComparisonSlots& slots,
                          Prompts& prompts) {
  std::array<ComparisonDriveEntry, 4> entries;
  for (int n = 1; n <= 4; ++n) entries[static_cast<std::size_t>(n - 1)] = state.ComparisonDrive(n);
  // The import of a file that a later slot names too, kept for it.
  std::optional<CMessFahrtDaten> kept;
  std::string keptPath;
  std::vector<std::string> declined;  // or unreadable
  for (std::size_t i = 0; i < slots.size(); ++i) {
    CMessFahrtDaten& slot = slots[i];
    const std::string& path = entries[i].path;
    const double offset = ParseDecimal(entries[i].offset);
    const bool mirror = entries[i].mirror;
    // A fresh drive rather than a cleared one: a cleared drive would keep the loaded
    // flag and the export lines of what the slot held before, growing with each reload.
    const auto leaveEmpty = [&] {
      slot = CMessFahrtDaten();
      slot.SetComparisonOffset(offset);
    };
    leaveEmpty();
    if (path.empty()) continue;
    const bool namedLater =
        std::any_of(entries.begin() + static_cast<std::ptrdiff_t>(i) + 1, entries.end(),
                    [&](const ComparisonDriveEntry& later) { return later.path == path; });
    if (kept && keptPath == path) {
      slot = namedLater ? *kept : std::move(*kept);
    } else {
      // A file declined for an earlier slot is declined again without a word.
      const bool declinedBefore =
          std::find(declined.begin(), declined.end(), path) != declined.end();
      const std::optional<std::string> bytes =
          declinedBefore ? std::nullopt : ReadComparisonFile(path, prompts);
      if (!bytes) {
        declined.push_back(path);
        continue;
      }
      // No file path: a "Grenzwert" list finds no companion comments here.
      ImportFile(slot, std::move(*bytes), prompts);
      // A comparison drive is drawn, never exported or shown as text: its lines go with
      // their memory (a clear would keep it, the file's size and more for each slot),
      // and its points take no more room than they need.
      slot.MutableFileLines() = FileLines();
      slot.MutableExportLines() = ExportLines();
      slot.MutableRaw().shrink_to_fit();
      if (namedLater) {
        kept = slot;
        keptPath = path;
      }
    }
    slot.SetComparisonOffset(offset);
    AlignComparisonDrive(slot, state, mirror);
    if (!slot.IsLoaded()) leaveEmpty();
  }
}

void AlignComparisonDrive(CMessFahrtDaten& drive, const CBearbeitungsstand& state, bool mirror) {
  drive.SetKilometrageText(state.KilometrageText());
  const bool mainReversed = state.Mirrored();
  if (mirror != mainReversed) drive.ReverseForComparison();
  drive.SetReverseFlag(mainReversed);
  drive.ApplyKilometrage();
  drive.ResetRangeToFullAndRebuild();
}

bool StationSpan::Overlaps(const StationSpan& other) const {
  return std::max(std::min(from, to), std::min(other.from, other.to)) <=
         std::min(std::max(from, to), std::max(other.from, other.to));
}

ComparisonPreview PreviewComparisonFile(const std::string& path, Prompts& prompts) {
  if (path.empty()) return {};
  std::optional<std::string> bytes = ReadComparisonFile(path, prompts);
  if (!bytes) return {};
  auto drive = std::make_shared<CMessFahrtDaten>();
  ImportFile(*drive, std::move(*bytes), prompts);
  if (!drive->IsLoaded()) return {"-", "-", nullptr};
  drive->MutableFileLines() = FileLines();
  drive->MutableExportLines() = ExportLines();
  return {KilometresText(drive->FirstStation()), KilometresText(drive->LastStation()),
          std::move(drive)};
}

VergleichsKurvenLogic::VergleichsKurvenLogic(const CBearbeitungsstand& state,
                                             const CMessFahrtDaten& main, Prompts& prompts)
    : state_(state), prompts_(prompts) {
  if (main.DisplayedCount() > 0)
    main_ = StationSpan{main.StationAt(0), main.StationAt(main.DisplayedCount() - 1)};
  for (int n = 1; n <= 4; ++n) {
    Slot& slot = slots_[static_cast<std::size_t>(n - 1)];
    const ComparisonDriveEntry entry = state.ComparisonDrive(n);
    slot.path = entry.path;
    // A key never stored holds its default 0; one stored empty (deleted) stays empty.
    slot.offset = state.Get(ComparisonOffsetKey(n), "0");
    ScaleDecimalText(slot.offset, 4, 0.001);
    slot.mirror = entry.mirror;
    slot.preview = PreviewComparisonFile(slot.path, prompts_);
  }
}

std::string VergleichsKurvenLogic::MainRangeText() const {
  if (!main_) return "Hauptfahrt: keine Messwerte";
  return "Hauptfahrt: " + KilometresText(main_->from, "") + " bis " + KilometresText(main_->to);
}

std::optional<StationSpan> VergleichsKurvenLogic::DiagramSpan(int i) const {
  const Slot& slot = SlotAt(i);
  if (slot.path.empty() || !slot.preview.file) return std::nullopt;
  CMessFahrtDaten drive = *slot.preview.file;
  AlignComparisonDrive(drive, state_, slot.mirror);
  if (drive.DisplayedCount() == 0) return std::nullopt;
  // The offset as OK stores it (metres, one decimal), added as the diagram adds it.
  std::string metres = slot.offset;
  ScaleDecimalText(metres, 1, 1000);
  const long long shift = TruncateToInt(ParseDecimal(metres) * 10.0);
  return StationSpan{drive.StationAt(0) + shift, drive.StationAt(drive.DisplayedCount() - 1) + shift};
}

std::string VergleichsKurvenLogic::DiagramRangeText(int i) const {
  const std::optional<StationSpan> span = DiagramSpan(i);
  if (!span) return {};
  std::string text = "im Diagramm: " + KilometresText(span->from, "") + " bis " +
                     KilometresText(span->to);
  if (main_ && !span->Overlaps(*main_))
    text += " – liegt außerhalb der Hauptfahrt, die Kurve erscheint nicht"_cp1252;
  return text;
}

std::string VergleichsKurvenLogic::InitialFileName(const Profile& profile, int i) {
  return profile_values::OldVPath(profile, i + 1);
}

void VergleichsKurvenLogic::ChooseFile(int i, std::string path, Profile& profile) {
  Slot& slot = SlotAt(i);
  slot.path = std::move(path);
  slot.preview = PreviewComparisonFile(slot.path, prompts_);
  profile_values::SetOldVPath(profile, i + 1, slot.path);
}

void VergleichsKurvenLogic::Delete(int i) {
  Slot& slot = SlotAt(i);
  slot.path.clear();
  slot.offset.clear();
  slot.mirror = false;
}

void VergleichsKurvenLogic::Ok(CBearbeitungsstand& state) const {
  for (int n = 1; n <= 4; ++n) {
    const Slot& slot = slots_[static_cast<std::size_t>(n - 1)];
    std::string offset = slot.offset;
    ScaleDecimalText(offset, 1, 1000);
    state.SetComparisonDrive(n, {slot.path, offset, slot.mirror});
  }
}

}  // namespace rilvex
