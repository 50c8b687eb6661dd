/*
 * Converts between values and positions by interpolating between the two bounds, on their
 * logarithms for a log scale.
 */
#include "view/AxisScale.h"

#include <cmath>

#include "text/Numbers.h"

namespace rilvex {

bool AxisScale::Degenerate() const {
  if (kind_ == AxisKind::Log10) return from_ <= 0.0 || to_ <= 0.0 || from_ == to_;
  return from_ == to_;
}

int AxisScale::ToPosition(double value) const {
  if (Degenerate()) return 0;
  // Multiplying before dividing keeps exact results exact, which truncation needs.
  if (kind_ == AxisKind::Linear) return TruncateToInt((value - from_) * length_ / (to_ - from_));
  // From 1 to 100 over length 200, the value 10 gives 1 * 200 / 2 = 100. A negative value gives
  // NaN and so position 0.
  return TruncateToInt((std::log10(value) - std::log10(from_)) * length_ /
                       (std::log10(to_) - std::log10(from_)));
}

double AxisScale::ToValue(double position) const {
  // The length is a divisor here, unlike in ToPosition.
  if (Degenerate() || length_ == 0) return from_;
  if (kind_ == AxisKind::Linear) return from_ + position * (to_ - from_) / length_;
  return std::pow(10.0,
                  std::log10(from_) + position * (std::log10(to_) - std::log10(from_)) / length_);
}

}  // namespace rilvex
