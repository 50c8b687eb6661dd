// PM01BS01: seven header lines (name, date and time, five labelled lines), then
// tab-separated records: value (mm), three unused fields, station (km), width (m),
// comment.
#include <array>
#include <vector>

#include "measurement/Readers.h"
#include "measurement/RecordBuilding.h"
#include "text/Fields.h"
#include "text/Numbers.h"
#include "text/Scan.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

// In the order of the file: label k must open line k + 2, after the name line and the date line.
constexpr std::array<std::string_view, 5> kLabels = {"Dienststelle", "Abteilung", "Pruefer",
                                                     "Str.-Typ", "Str.-Nr."};
constexpr std::size_t kFirstRecordLine = 7;

}  // namespace

bool ReadPM01BS01(CMessFahrtDaten& drive) {
  auto& lines = drive.MutableFileLines();
  if (lines.size() < kFirstRecordLine || lines[0].find("PM01BS01") == std::string::npos)
    return false;
  std::array<int, 5> date{};
  if (ScanInts(lines[1], "%2d.%2d.%4d %2d:%2d", date) != 5) return false;
  // The date line and the five values each end in the byte 0xBF, so the header text holds six
  // terminated parts.
  std::string header = ReplaceAll(lines[1], "\t", " ") + "\xBF";
  for (std::size_t k = 0; k < kLabels.size(); ++k) {
    const std::string_view line = lines[k + 2];
    if (!line.starts_with(kLabels[k])) return false;
    header += TrimCSpace(line.substr(kLabels[k].size()));
    header += '\xBF';
  }

  auto& raw = drive.MutableRaw();
  raw.reserve(raw.size() + lines.size() - kFirstRecordLine);
  int records = 0;
  std::vector<std::string_view> fields;
  std::string rewritten;
  for (std::size_t i = kFirstRecordLine; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // Trailing tabs are cut first, so empty fields at the end do not count towards the six
    // required. For a line of tabs alone the search gives npos, and npos + 1 is 0, which leaves an
    // empty line.
    SplitFields(line.substr(0, line.find_last_not_of('\t') + 1), '\t', fields);
    if (fields.size() < 6) continue;
    const std::string_view value = fields[0];
    const std::string_view station = fields[4];
    const std::string_view width = fields[5];
    const std::string_view comment = fields.size() > 6 ? fields[6] : std::string_view();
    MESSUNG record;
    const auto dm = RoundToStored(ParseDecimal(station) * 1000 * 10);
    // Width is stored in cm: 3.25 m gives 325.
    const auto cm = RoundToStored(ParseDecimal(width) * 100);
    // All three numbers must be storable before the line is touched; a skipped line keeps its
    // original text.
    if (!SetValueMm(record, ParseDecimal(value)) || !dm || !cm) continue;
    record.station = *dm;
    record.width = *cm;
    SetComment(record, comment);
    rewritten.clear();
    // The fields are views into line i, so the new text is built in a separate buffer before
    // Replace. The three unused fields drop out, leaving value, station, width and comment.
    for (const std::string_view part : {value, station, width}) (rewritten += part) += '\t';
    rewritten += TrimCSpace(comment);
    lines.Replace(i, rewritten);
    raw.push_back(std::move(record));
    ++records;
  }
  if (records == 0) return false;
  drive.SetFileLimit(0);
  // Appended only once a record was found, so a declined file adds nothing to the header text.
  drive.AppendHeaderText(header);
  drive.ResetRangeToFull();
  return true;
}

}  // namespace rilvex
