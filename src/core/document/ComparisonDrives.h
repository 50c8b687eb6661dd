// The four comparison drives of a document: other measurements of the same road drawn
// beside the main drive, aligned with its kilometrage and reversal, each with an
// offset in metres. And the logic of the dialog "Vergleichsfahrten" that chooses them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "editstate/Bearbeitungsstand.h"
#include "measurement/MessFahrtDaten.h"
#include "platform/Profile.h"
#include "platform/Prompts.h"

namespace rilvex {

using ComparisonSlots = std::array<CMessFahrtDaten, 4>;

// A comparison file larger than this is declined with a message: four of them must fit
// in memory beside the main drive, and a curve beside it never needs more points.
inline constexpr std::uintmax_t kMaxComparisonFileBytes = std::uintmax_t{256} << 20;

// (Re)loads every slot from the edit state of the document. A file named by several
// slots is read once.
void LoadComparisonDrives(const CBearbeitungsstand& state, ComparisonSlots& slots,
                          Prompts& prompts);

// The texts "Daten von:" and "bis:" of a file: its first and last station as it has
// them, "%.4f km"; "-" for a file no reader accepts; empty for one that cannot be read.
struct ComparisonPreview {
  std::string from;
  std::string to;
};
ComparisonPreview PreviewComparisonFile(const std::string& path, Prompts& prompts);

// Dialog 180 "Vergleichsfahrten".
class VergleichsKurvenLogic {
 public:
  static constexpr std::string_view kFileFilter =
      "Alle Dateien *.*|*.*|Rilvex Dateien *.txt;*.pgm|*.txt;*.pgm||";

  struct Slot {
    std::string path;
    std::string offset;  // km, four decimals and a decimal comma
    bool mirror = false;
    ComparisonPreview preview;
  };

  VergleichsKurvenLogic(const CBearbeitungsstand& state, Prompts& prompts);

  Slot& SlotAt(int i) { return slots_[static_cast<std::size_t>(i)]; }  // 0 to 3
  const Slot& SlotAt(int i) const { return slots_[static_cast<std::size_t>(i)]; }
  // The file dialog of slot i starts from the file last chosen for it.
  static std::string InitialFileName(const Profile& profile, int i);
  void ChooseFile(int i, std::string path, Profile& profile);
  // Path, offset and mirror go; the preview stays as it was.
  void Delete(int i);
  // Stores the slots' keys; the caller then saves the file and reloads the drives.
  void Ok(CBearbeitungsstand& state) const;

 private:
  Prompts& prompts_;
  std::array<Slot, 4> slots_;
};

}  // namespace rilvex
