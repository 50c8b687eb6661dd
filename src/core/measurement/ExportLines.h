// The IMEXPORT001 form of a drive, kept by the PM01BS02 and IMEXPORT001 readers for the
// export. A record's line is written only when it is asked for: its three numbers and
// comment are kept, so that a drive of millions of records imports without formatting
// millions of lines nobody may export.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rilvex {

class ExportLines {
 public:
  void AppendText(std::string_view line);
  // The line "%f_S_%f_S_%f_S_" of value (mm), station (km) and width (m), every "."
  // written "_D_", followed by the comment.
  void AppendRecord(double mm, double km, double m, std::string_view comment);

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  std::string LineAt(std::size_t i) const;
  std::vector<std::string> ToVector() const;

  void Clear();
  // Room for that many more records.
  void Reserve(std::size_t lines);

 private:
  // 32 bytes: a text runs from the end of the one before to its own end, since texts
  // are appended in entry order; the top bit of `end` marks a record.
  struct Entry {
    double mm;
    double km;
    double m;
    std::uint64_t end;
  };
  static constexpr std::uint64_t kRecord = std::uint64_t{1} << 63;
  void Append(double mm, double km, double m, std::string_view text, bool record);

  std::string texts_;
  std::vector<Entry> entries_;
};

}  // namespace rilvex
