/*
 * Answers which closed intervals of a list touch a stretch or hold a station. The constructor
 * copies the ends in order of the lower one and remembers where each interval stood in the list.
 * Both public queries go through ForEachTouching, which yields positions in that sorted order, and
 * map them back to list positions.
 */
#include "evaluation/IntervalIndex.h"

#include <algorithm>

namespace rilvex {

IntervalIndex::IntervalIndex(const std::vector<std::pair<int, int>>& intervals) {
  position_.resize(intervals.size());
  for (std::size_t i = 0; i < intervals.size(); ++i) position_[i] = i;
  auto low = [&](std::size_t i) { return std::min(intervals[i].first, intervals[i].second); };
  std::stable_sort(position_.begin(), position_.end(),
                   [&](std::size_t a, std::size_t b) { return low(a) < low(b); });
  low_.reserve(intervals.size());
  high_.reserve(intervals.size());
  reach_.reserve(intervals.size());
  for (const std::size_t i : position_) {
    low_.push_back(low(i));
    high_.push_back(std::max(intervals[i].first, intervals[i].second));
    // The running maximum never falls, which is what permits a binary search on it: upper ends 50,
    // 20, 70 give 50, 50, 70.
    reach_.push_back(reach_.empty() ? high_.back() : std::max(reach_.back(), high_.back()));
  }
}

template <typename F>
void IntervalIndex::ForEachTouching(int lo, int hi, F f) const {
  if (lo > hi) return;
  // Before the first whose running maximum reaches lo, every interval ends below it.
  auto k =
      static_cast<std::size_t>(std::lower_bound(reach_.begin(), reach_.end(), lo) - reach_.begin());
  const auto end =
      static_cast<std::size_t>(std::upper_bound(low_.begin(), low_.end(), hi) - low_.begin());
  // An interval in this stretch can still end below lo when only an earlier, longer one lifted the
  // maximum, so each is checked.
  for (; k < end; ++k)
    if (high_[k] >= lo) f(k);
}

std::vector<std::size_t> IntervalIndex::Touching(int lo, int hi) const {
  std::vector<std::size_t> out;
  ForEachTouching(lo, hi, [&](std::size_t k) { out.push_back(position_[k]); });
  std::sort(out.begin(), out.end());
  return out;
}

int IntervalIndex::FirstHolding(int station) const {
  std::size_t first = position_.size();
  ForEachTouching(station, station, [&](std::size_t k) { first = std::min(first, position_[k]); });
  return first == position_.size() ? -1 : static_cast<int>(first);
}

}  // namespace rilvex
