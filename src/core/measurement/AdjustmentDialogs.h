// What the three adjustment dialogs decide: "Datenanpassungen" at the first opening of
// a file, "darzustellende Messstellen" for the shown range, "Korrekturwert für die
// Messwerte" for the calibration value. The Qt dialogs only show these texts and pass
// the user's input on. Texts are Windows-1252.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DrawingSurface.h"

namespace rilvex {

// Dialog 173 "Datenanpassungen": a new start station and direction, and the reversal.
class VorabanpassungenLogic {
 public:
  static constexpr Colour kChangedBackground = Colour::Rgb(191, 255, 255);

  // The drive's range after import, in decimetres.
  VorabanpassungenLogic(int start, int end);

  std::string DriveStartText() const;  // 1141
  std::string DriveEndText() const;    // 1142
  std::string NewStartText() const;    // 1145, as rewritten on focus loss
  std::string NewEndText() const;      // 1040
  // 1145, 1040, 1138 and their labels are enabled while the adjustment is on.
  bool AdjustFieldsEnabled() const { return adjust_; }
  bool Adjust() const { return adjust_; }
  bool Ascending() const { return ascending_; }
  bool Reverse() const { return reverse_; }

  // 1143, 1144 and 1148; `changed` gives both station texts kChangedBackground.
  struct Preview {
    std::string start;
    std::string end;
    std::string caption;
    bool changed = false;
  };
  Preview Refresh() const;

  void EditNewStart(std::string_view text);  // every change of 1145
  void SetAdjust(bool on);                   // 1139
  void SetAscending(bool on);                // 1138
  void SetReverse(bool on);                  // 1140

  struct Result {
    std::string kilometrageText;  // "%ld;%d", or empty for no adjustment
    bool reverse = false;
  };
  Result Ok() const;
  // The window closed without OK: no adjustment, but a ticked reversal counts.
  Result Closed() const { return {{}, reverse_}; }

 private:
  void ComputeNewEnd();

  int start_;
  int end_;
  int newStart_;
  int newEnd_;
  bool adjust_ = false;
  bool ascending_;
  bool reverse_ = false;
};

// Dialog 140 "darzustellende Messstellen": the range shown, taken from the full range
// ("automatisch") or typed ("manuell"), in metres.
class MessstellenVonBisLogic {
 public:
  struct Range {
    int from;
    int to;
  };
  // The full range and the stored range, decimetres; the kilometrage shift, decimetres.
  MessstellenVonBisLogic(Range full, Range stored, int kilometrageShift);

  const std::string& AutomaticFrom() const { return automaticFrom_; }  // 1040
  const std::string& AutomaticTo() const { return automaticTo_; }      // 1043
  const std::string& ManualFrom() const { return manualFrom_; }        // 1008
  const std::string& ManualTo() const { return manualTo_; }            // 1042
  // The "lt. Messfahrt" text of a station text: the station before the kilometrage
  // adjustment (1041, 1045, 1010, 1044).
  std::string AsMeasured(std::string_view metres) const;

  bool AutomaticSelected() const { return automatic_; }
  void SelectAutomatic(bool automatic) { automatic_ = automatic; }
  void SetManualFrom(std::string_view text) { manualFrom_ = std::string(text); }
  void SetManualTo(std::string_view text) { manualTo_ = std::string(text); }
  // 1008 or 1042 lost the focus: both manual texts are normalised.
  void ManualFocusLost();

  // The range to store in MANUVONBIS and set on the drive.
  Range Ok() const;

 private:
  double shift_;  // metres
  std::string automaticFrom_;
  std::string automaticTo_;
  std::string manualFrom_;
  std::string manualTo_;
  bool automatic_;
};

// Dialog 191 "Korrekturwert für die Messwerte": one of 41 values from -2.0 to 2.0 mm.
class MesswertkorrekturLogic {
 public:
  explicit MesswertkorrekturLogic(int calibration);  // the stored KALIBRIERWERT

  static std::vector<std::string> Entries();  // "-2.0" ... "2.0"
  // The entry shown first, or nothing when none matches.
  std::optional<int> Preselected() const { return preselected_; }
  // The value to store, 0.1 mm; no selection gives 0.
  static int Ok(std::optional<int> selected);

 private:
  std::optional<int> preselected_;
};

}  // namespace rilvex
