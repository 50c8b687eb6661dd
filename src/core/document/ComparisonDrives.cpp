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
    slot.SetKilometrageText(state.KilometrageText());
    const bool mainReversed = state.Mirrored();
    if (mirror != mainReversed) slot.ReverseForComparison();
    slot.SetReverseFlag(mainReversed);
    slot.ApplyKilometrage();
    slot.ResetRangeToFullAndRebuild();
    if (!slot.IsLoaded()) leaveEmpty();
  }
}

ComparisonPreview PreviewComparisonFile(const std::string& path, Prompts& prompts) {
  std::string bytes;
  if (path.empty() || !ReadWholeFile(path, bytes, nullptr, kMaxComparisonFileBytes).empty())
    return {};
  CMessFahrtDaten drive;
  ImportFile(drive, std::move(bytes), prompts);
  if (!drive.IsLoaded()) return {"-", "-"};
  return {FormatDecimal(drive.FirstStation() / 10000.0, 4) + " km",
          FormatDecimal(drive.LastStation() / 10000.0, 4) + " km"};
}

VergleichsKurvenLogic::VergleichsKurvenLogic(const CBearbeitungsstand& state, Prompts& prompts)
    : prompts_(prompts) {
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
