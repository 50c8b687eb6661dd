#include "document/ComparisonDrives.h"

#include "editstate/EditStateValues.h"
#include "measurement/ImportFile.h"
#include "platform/Files.h"
#include "settings/FahrtEinstellungen.h"
#include "text/Numbers.h"

namespace rilvex {

void LoadComparisonDrives(const CBearbeitungsstand& state, ComparisonSlots& slots,
                          Prompts& prompts) {
  for (int n = 1; n <= 4; ++n) {
    // A fresh drive rather than a cleared one: a cleared drive would keep the loaded
    // flag and the export lines of what the slot held before, growing with each reload.
    CMessFahrtDaten& slot = slots[static_cast<std::size_t>(n - 1)];
    slot = CMessFahrtDaten();
    const ComparisonDriveEntry entry = state.ComparisonDrive(n);
    const std::string& path = entry.path;
    slot.SetComparisonOffset(ParseDecimal(entry.offset));
    const bool mirror = entry.mirror;
    std::string bytes;
    if (path.empty() || !ReadWholeFile(path, bytes).empty()) continue;
    // No file path: a "Grenzwert" list finds no companion comments here.
    ImportFile(slot, std::move(bytes), prompts);
    slot.SetKilometrageText(state.KilometrageText());
    const bool mainReversed = state.Mirrored();
    if (mirror != mainReversed) slot.ReverseForComparison();
    slot.SetReverseFlag(mainReversed);
    slot.ApplyKilometrage();
    slot.ResetRangeToFullAndRebuild();
    if (!slot.IsLoaded()) {
      const double offset = slot.ComparisonOffset();
      slot = CMessFahrtDaten();
      slot.SetComparisonOffset(offset);
    }
  }
}

ComparisonPreview PreviewComparisonFile(const std::string& path, Prompts& prompts) {
  std::string bytes;
  if (path.empty() || !ReadWholeFile(path, bytes).empty()) return {};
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
    slot.offset = entry.offset;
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
