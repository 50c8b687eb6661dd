// The four comparison drives of a document: other measurements of the same road drawn
// beside the main drive, aligned with its kilometrage and reversal, each with an
// offset in metres. And the logic of the dialog "Vergleichsfahrten" that chooses them.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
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

// A drive read for a slot, aligned as the diagram draws it: the main drive's
// kilometrage and reversal, turned around first when `mirror` differs from the main
// drive's reversal.
void AlignComparisonDrive(CMessFahrtDaten& drive, const CBearbeitungsstand& state, bool mirror);

// The texts "Daten von:" and "bis:" of a file: its first and last station as it has
// them, "0,1000 km" with the decimal comma of the offsets beside them; "-" for a file
// no reader accepts; empty for one that cannot be read. `file` keeps the drive read, for
// the range it will have on the diagram.
struct ComparisonPreview {
  std::string from;
  std::string to;
  std::shared_ptr<const CMessFahrtDaten> file;
};
ComparisonPreview PreviewComparisonFile(const std::string& path, Prompts& prompts);

// The stations a drive's displayed points run from and to (dm), with `shift` added.
struct StationSpan {
  long long from = 0;
  long long to = 0;
  bool Overlaps(const StationSpan& other) const;
};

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

  // `main` is the main drive as the diagram shows it.
  VergleichsKurvenLogic(const CBearbeitungsstand& state, const CMessFahrtDaten& main,
                        Prompts& prompts);

  // "Hauptfahrt: 0,0000 bis 0,3500 km", the range the diagram shows.
  std::string MainRangeText() const;
  // Where slot i's curve will lie on the diagram with its mirror box and offset as they
  // stand: "im Diagramm: 0,1250 bis 0,4250 km", followed by " – liegt außerhalb der
  // Hauptfahrt, die Kurve erscheint nicht" when the two ranges do not meet; empty for a
  // slot without a readable drive.
  std::string DiagramRangeText(int i) const;
  // The same as stations, when the slot has a drive.
  std::optional<StationSpan> DiagramSpan(int i) const;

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
  const CBearbeitungsstand& state_;
  Prompts& prompts_;
  std::optional<StationSpan> main_;
  std::array<Slot, 4> slots_;
};

}  // namespace rilvex
