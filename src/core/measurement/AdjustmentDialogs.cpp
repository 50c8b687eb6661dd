/*
 * Keeps the input of three dialogs apart from their windows and turns it into values to store. The
 * first shifts or turns a drive's range, the second picks the range shown, the third picks a
 * calibration value. Stations are decimetres inside and metre texts outside. In the first, each
 * change of start, direction or adjustment recomputes the new end, from which Refresh and Ok then
 * judge whether anything differs.
 */
#include "measurement/AdjustmentDialogs.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "text/Numbers.h"

namespace rilvex {

// A range with equal ends counts as descending. The direction must be set before the new end is
// computed.
VorabanpassungenLogic::VorabanpassungenLogic(int start, int end)
    : start_(start), end_(end), newStart_(start), newEnd_(end), ascending_(start < end) {
  ComputeNewEnd();
}

std::string VorabanpassungenLogic::DriveStartText() const { return Metres(start_); }
std::string VorabanpassungenLogic::DriveEndText() const { return Metres(end_); }
std::string VorabanpassungenLogic::NewStartText() const { return Metres(newStart_); }
std::string VorabanpassungenLogic::NewEndText() const { return Metres(newEnd_); }

void VorabanpassungenLogic::ComputeNewEnd() {
  // The length of the drive is kept and laid off from the new start: 1000 to 1500 with new start
  // 2000, descending, ends at 1500. The sum is made in long long and clamped, as it may exceed an
  // int.
  const long long length = std::llabs(static_cast<long long>(start_) - end_);
  const long long end = length * (ascending_ ? 1 : -1) + newStart_;
  newEnd_ = static_cast<int>(std::clamp<long long>(end, INT_MIN, INT_MAX));
}

VorabanpassungenLogic::Preview VorabanpassungenLogic::Refresh() const {
  long long a = start_;
  long long b = end_;
  const bool adjusted = adjust_ && (newStart_ != start_ || newEnd_ != end_);
  if (adjusted) {
    a = newStart_;
    b = newEnd_;
  }
  // Swapped after the adjustment, so a reversal turns the new range: 2000 to 1500 is shown as 1500
  // to 2000.
  if (reverse_) std::swap(a, b);
  Preview preview;
  if (adjusted || reverse_) {
    preview = {Metres(a), Metres(b), {}, true};
  }
  preview.caption = adjusted && reverse_ ? "angepasst und gespiegelt"
                    : adjusted           ? "angepasst"
                    : reverse_           ? "gespiegelt"
                                         : "";
  return preview;
}

void VorabanpassungenLogic::EditNewStart(std::string_view text) {
  // Further decimals are cut off: "12.34" m becomes 123 dm.
  newStart_ = TruncateToInt(ParseDecimal(text) * 10.0);
  ComputeNewEnd();
}

void VorabanpassungenLogic::SetAdjust(bool on) {
  adjust_ = on;
  ComputeNewEnd();
}

void VorabanpassungenLogic::SetAscending(bool on) {
  ascending_ = on;
  ComputeNewEnd();
}

void VorabanpassungenLogic::SetReverse(bool on) { reverse_ = on; }

VorabanpassungenLogic::Result VorabanpassungenLogic::Ok() const {
  Result result{{}, reverse_};
  // A ticked adjustment that changes neither end counts as none, as in Refresh. Otherwise start
  // and direction suffice, for example "2000;0"; the end follows from the length.
  if (adjust_ && (newStart_ != start_ || end_ != newEnd_))
    result.kilometrageText = FormatInt(newStart_) + ";" + (ascending_ ? "1" : "0");
  return result;
}

// There is no stored flag for the mode: it starts as automatic when both stored stations read the
// same as the full range.
MessstellenVonBisLogic::MessstellenVonBisLogic(Range full, Range stored, int kilometrageShift)
    : shift_(kilometrageShift / 10.0),
      automaticFrom_(Metres(full.from)),
      automaticTo_(Metres(full.to)),
      manualFrom_(Metres(stored.from)),
      manualTo_(Metres(stored.to)),
      automatic_(manualFrom_ == automaticFrom_ && manualTo_ == automaticTo_) {}

std::string MessstellenVonBisLogic::AsMeasured(std::string_view metres) const {
  return FormatDecimal(ParseDecimal(metres) + shift_, 1);
}

void MessstellenVonBisLogic::ManualFocusLost() {
  manualFrom_ = NormaliseDecimalText(manualFrom_, 1);
  manualTo_ = NormaliseDecimalText(manualTo_, 1);
}

MessstellenVonBisLogic::Range MessstellenVonBisLogic::Ok() const {
  const std::string& from = automatic_ ? automaticFrom_ : manualFrom_;
  const std::string& to = automatic_ ? automaticTo_ : manualTo_;
  return {ParseLeadingInt(MetresTextToDecimetresText(from)),
          ParseLeadingInt(MetresTextToDecimetresText(to))};
}

MesswertkorrekturLogic::MesswertkorrekturLogic(int calibration) {
  const std::string wanted = FormatDecimal(calibration / 10.0, 1);
  const std::vector<std::string> entries = Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // A calibration of 12 looks for "1.2" and finds entry 32. One outside -20 to 20 matches
    // nothing and leaves no preselection.
    if (entries[i].starts_with(wanted)) {
      preselected_ = static_cast<int>(i);
      break;
    }
  }
}

std::vector<std::string> MesswertkorrekturLogic::Entries() {
  std::vector<std::string> entries;
  for (int i = -20; i <= 20; ++i) entries.push_back(FormatDecimal(i / 10.0, 1));
  return entries;
}

int MesswertkorrekturLogic::Ok(std::optional<int> selected) {
  const std::vector<std::string> entries = Entries();
  // An index outside the list counts as no selection.
  if (!selected || *selected < 0 || static_cast<std::size_t>(*selected) >= entries.size()) return 0;
  return TruncateToInt(ParsePlainDecimal(entries[static_cast<std::size_t>(*selected)]) * 10.0);
}

}  // namespace rilvex
