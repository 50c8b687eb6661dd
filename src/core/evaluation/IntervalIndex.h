// Closed station intervals in a list, found by the stretch they touch: ordered by their
// lower end with the running maximum of their upper ends, so that a query costs a binary
// search and the intervals it returns, however the list is ordered or overlaps.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace rilvex {

class IntervalIndex {
 public:
  // The intervals in list order; either end may be the larger.
  explicit IntervalIndex(const std::vector<std::pair<int, int>>& intervals);
  // The list positions of the intervals with a part in [lo, hi], in list order.
  std::vector<std::size_t> Touching(int lo, int hi) const;
  // The first list position of an interval holding the station, -1 for none; without
  // the list Touching makes, as detection asks this for every point.
  int FirstHolding(int station) const;

 private:
  // Calls f(k) for every k of the sorted order whose interval has a part in [lo, hi].
  template <typename F>
  void ForEachTouching(int lo, int hi, F f) const;

  std::vector<int> low_;
  std::vector<int> high_;
  std::vector<int> reach_;  // the largest upper end up to here
  std::vector<std::size_t> position_;
};

}  // namespace rilvex
