/*
 * Stores export lines as one run of text plus an entry per line, and builds the written form on
 * demand. Both public append methods go through Append; LineAt finds a line's text between the end
 * of the entry before it and its own end, so texts and entries must grow and be cleared together.
 */
#include "measurement/ExportLines.h"

#include "text/Numbers.h"

namespace rilvex {

void ExportLines::Append(double mm, double km, double m, std::string_view text, bool record) {
  texts_.append(text);
  entries_.push_back({mm, km, m, texts_.size() | (record ? kRecord : 0)});
}

void ExportLines::AppendText(std::string_view line) { Append(0, 0, 0, line, false); }

void ExportLines::AppendRecord(double mm, double km, double m, std::string_view comment) {
  Append(mm, km, m, comment, true);
}

std::string ExportLines::LineAt(std::size_t i) const {
  const Entry& e = entries_[i];
  // The record bit shares the word with the offset, so it is masked off before the end is used as
  // a position.
  const std::size_t begin = i == 0 ? 0 : static_cast<std::size_t>(entries_[i - 1].end & ~kRecord);
  const std::size_t end = static_cast<std::size_t>(e.end & ~kRecord);
  const std::string_view text = std::string_view(texts_).substr(begin, end - begin);
  if ((e.end & kRecord) == 0) return std::string(text);
  std::string line;
  for (const double x : {e.mm, e.km, e.m}) {
    AppendDecimal(line, x, 6);
    // 1.5 is appended as "1.500000"; its point, seven characters from the end, makes it
    // "1_D_500000".
    line.replace(line.size() - 7, 1, "_D_");  // six decimals after the point
    line += "_S_";
  }
  line += text;
  return line;
}

std::vector<std::string> ExportLines::ToVector() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) out.push_back(LineAt(i));
  return out;
}

void ExportLines::Clear() {
  texts_.clear();
  entries_.clear();
}

void ExportLines::Reserve(std::size_t lines) { entries_.reserve(entries_.size() + lines); }

}  // namespace rilvex
