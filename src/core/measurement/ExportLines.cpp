#include "measurement/ExportLines.h"

#include "text/Numbers.h"

namespace rilvex {

void ExportLines::AppendText(std::string_view line) {
  entries_.push_back({0, 0, 0, texts_.size(), static_cast<std::uint32_t>(line.size()), false});
  texts_.append(line);
}

void ExportLines::AppendRecord(double mm, double km, double m, std::string_view comment) {
  entries_.push_back({mm, km, m, texts_.size(), static_cast<std::uint32_t>(comment.size()), true});
  texts_.append(comment);
}

std::string ExportLines::LineAt(std::size_t i) const {
  const Entry& e = entries_[i];
  const std::string_view text = std::string_view(texts_).substr(e.offset, e.size);
  if (!e.record) return std::string(text);
  std::string line;
  for (const double x : {e.mm, e.km, e.m}) {
    AppendDecimal(line, x, 6);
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
