/*
 * Checks the sample generator by reading its files back with scans written here and comparing the
 * result with what GeneratePoints, FileLimitTenthsMm and CompanionComments report for the same
 * options. Several tests generate a text, cut it up with Lines and Split, skip HeaderLineCount
 * lines and walk the records beside the reported points; a mismatch means that the written file
 * and the report have drifted apart. Counters next to the comparisons make sure that the sample
 * really holds the odd cases, since reading a file without them would prove nothing about them.
 */
#include "SampleGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace rilvex::samplegen {
namespace {

// A line end at the very end adds no empty line, and a last line without one is kept. The tests
// rely on this when they compare the number of lines with header plus records.
std::vector<std::string> Lines(const std::string& text, std::string_view eol = "\r\n") {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const auto end = text.find(eol, pos);
    if (end == std::string::npos) {
      lines.push_back(text.substr(pos));
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + eol.size();
  }
  return lines;
}

// Empty fields are kept: n separators give n + 1 fields, so "1;;" has three and an empty line has
// one. The field counts tested below depend on it.
std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == sep)
      fields.emplace_back();
    else
      fields.back() += c;
  }
  return fields;
}

// A text of nothing but blanks and tabs becomes empty, which the companion test takes as no
// comment.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  return b == std::string::npos ? std::string() : s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Works on its own copy of the text. A field that does not start with a number gives 0.
double CommaDecimal(std::string s) {
  std::replace(s.begin(), s.end(), ',', '.');
  return std::strtod(s.c_str(), nullptr);
}

// Puts the eight bytes together from the last to the first, as the file holds the low byte first;
// the result does not depend on the machine's byte order. The caller has to make sure that at + 7
// lies inside the text.
double ReadDouble(const std::string& bytes, std::size_t at) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[at + i]);
  return std::bit_cast<double>(bits);
}

TEST(SampleGenerator, SameOptionsGiveTheSameBytes) {
  for (const Layout layout :
       {Layout::PM01BS02, Layout::IMEXPORT001, Layout::PM01BS01, Layout::DatumColumns,
        Layout::StrasseList, Layout::GrenzwertList, Layout::PositionList, Layout::DatedList,
        Layout::PlanographList, Layout::Printout}) {
    SampleOptions o{.layout = layout,
                    .points = 3000,
                    .seed = 7,
                    .commaLines = true,
                    .textLine = true,
                    .equalRuns = true};
    const std::string first = GenerateSample(o);
    EXPECT_EQ(GenerateSample(o), first) << LayoutName(layout);
    EXPECT_EQ(ParseLayout(LayoutName(layout)), layout);
    // Nothing but the seed changes, so this catches a layout that ignores it.
    o.seed = 8;
    EXPECT_NE(GenerateSample(o), first) << LayoutName(layout);
  }
  const SampleOptions grenzwert{.layout = Layout::GrenzwertList, .points = 3000, .seed = 7};
  EXPECT_EQ(GenerateCompanion(grenzwert), GenerateCompanion(grenzwert));
}

// Walks the binary records by their structure, not by line ends, and checks them
// against the points the generator reports.
TEST(SampleGenerator, Pm01bs02RecordsHoldLineEndBytesUnlessKeptClean) {
  for (const bool clean : {false, true}) {
    const SampleOptions o{
        .layout = Layout::PM01BS02, .points = 6000, .seed = 3, .cleanDoubles = clean};
    const std::string file = GenerateSample(o);
    const auto points = GeneratePoints(o);
    std::size_t pos = file.find("\r\n***\r\n");
    ASSERT_NE(pos, std::string::npos);
    // The marker with its two line ends is seven bytes long; pos then stands on the first byte of
    // the first record.
    pos += 7;
    bool lineEndInDouble = false;
    for (const auto& p : points) {
      // Has to come before the reads, because ReadDouble does not check its range. 42 is the 40
      // fixed bytes plus the two that end the record after its comment.
      ASSERT_LE(pos + 42 + p.comment.size(), file.size());
      // Any of the fixed bytes may happen to equal a line end, and a reader that splits the file
      // by lines would then cut a record in two.
      for (std::size_t i = pos; i < pos + 40; ++i)
        lineEndInDouble = lineEndInDouble || file[i] == '\n' || file[i] == '\r';
      // The value is in mm at offset 0, the station in km at 16, the width in m at 24: 3.27 mm
      // becomes 327 and 1.2345 km becomes 12345 dm. Rounding takes up the binary error of the
      // product.
      EXPECT_EQ(std::lround(ReadDouble(file, pos) * 100), p.valueHundredthsMm);
      EXPECT_EQ(std::llround(ReadDouble(file, pos + 16) * 10000), p.stationDm);
      EXPECT_EQ(std::lround(ReadDouble(file, pos + 24) * 100), p.widthCm);
      EXPECT_EQ(file.substr(pos + 40, p.comment.size() + 2), p.comment + "\r\n");
      pos += 42 + p.comment.size();
    }
    // Only the closing marker may follow the last reported point, so a record too many shows up
    // here.
    EXPECT_EQ(file.substr(pos), "***\r\n");
    // Tested both ways: kept clean, no such byte may occur; otherwise at least one must, or the
    // sample would not exercise the case.
    EXPECT_EQ(lineEndInDouble, !clean);
    if (!clean) {
      EXPECT_EQ(points.size(), 6000u);  // nothing is left out then
    }
  }
}

TEST(SampleGenerator, StationsRunInTheRequestedDirection) {
  struct Case {
    bool descending;
    long long first, last;
  };
  // The start station is the lowest one in both directions: a falling drive begins at 500 + 999 *
  // 5 = 5495 and ends at 500.
  for (const Case c : {Case{false, 500, 500 + 999 * 5}, Case{true, 500 + 999 * 5, 500}}) {
    const SampleOptions o{.layout = Layout::PM01BS01,
                          .points = 1000,
                          .descending = c.descending,
                          .startStationDm = 500,
                          .stepDm = 5};
    const auto lines = Lines(GenerateSample(o));
    // Seven header lines, then one line per point and nothing after the last.
    ASSERT_EQ(lines.size(), 7u + 1000u);
    std::vector<long long> stations;
    for (std::size_t i = 7; i < lines.size(); ++i) {
      // The fifth field holds the station in km with a decimal comma: 0,0500 is 500 dm. A line
      // with fewer fields makes at() throw.
      std::string km = Split(lines[i], '\t').at(4);
      std::replace(km.begin(), km.end(), ',', '.');
      stations.push_back(std::llround(std::stod(km) * 10000));
    }
    EXPECT_EQ(stations.front(), c.first);
    EXPECT_EQ(stations.back(), c.last);
    for (std::size_t i = 1; i < stations.size(); ++i)
      EXPECT_EQ(stations[i] - stations[i - 1], c.descending ? -5 : 5);
  }
}

TEST(SampleGenerator, DatumRecordsHaveEightFieldsAndContinuationsRepeatTheStation) {
  for (const DateForm form : {DateForm::WithZeit, DateForm::WithSemicolon}) {
    const SampleOptions o{
        .layout = Layout::DatumColumns, .points = 20000, .seed = 5, .dateForm = form};
    const auto lines = Lines(GenerateSample(o));
    const auto header = static_cast<std::size_t>(HeaderLineCount(o));
    // A lower bound only, because continuation lines come on top of the 20000 records.
    ASSERT_GE(lines.size(), header + 20000);
    // Searching backwards from position 0 can match only at the beginning, so this asks whether
    // the line starts with the text.
    EXPECT_EQ(lines[1].rfind(form == DateForm::WithZeit ? "Datum: " : "Datum:;", 0), 0u);
    EXPECT_EQ(Split(lines[header - 2], ';').at(0), "Station");
    int continuations = 0;
    for (std::size_t i = header; i < lines.size(); ++i) {
      const auto fields = Split(lines[i], ';');
      if (fields.size() == 8) continue;
      ASSERT_EQ(fields.size(), 2u) << lines[i];
      // Comparing with the line directly above also works for several continuations in a row,
      // since each carries the station itself.
      EXPECT_EQ(fields[0], Split(lines[i - 1], ';')[0]);
      EXPECT_FALSE(fields[1].empty());
      ++continuations;
    }
    EXPECT_GT(continuations, 0);
  }
}

TEST(SampleGenerator, QuirksAppearOnlyWhenAsked) {
  const SampleOptions plain{.layout = Layout::IMEXPORT001, .points = 20000, .seed = 2};
  const std::string text = GenerateSample(plain);
  EXPECT_EQ(text.rfind("IMEXPORT001 FELDTRENNER=;\r\n", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 5), "***\r\n");
  EXPECT_NE(text.find(";Riss;quer\r\n"), std::string::npos);  // a comment with the separator

  SampleOptions quirky = plain;
  // The header names the tab by this word, while the fields, and the separator inside the comment,
  // use the tab itself.
  quirky.separator = "TABULATOR";
  quirky.lfOnly = true;
  quirky.missingClosingSeparator = true;
  const std::string odd = GenerateSample(quirky);
  EXPECT_EQ(odd.rfind("IMEXPORT001 FELDTRENNER=TABULATOR\n", 0), 0u);
  EXPECT_EQ(odd.find('\r'), std::string::npos);
  // The last marker in the text has to be the one that opens the records, so no second one closes
  // them.
  EXPECT_EQ(odd.rfind("***"), odd.find("\n***\n") + 1);  // only the opening one
  EXPECT_NE(odd.find("\tRiss\tquer\n"), std::string::npos);
}

// Each list read back with its own scan: commas made points in the "Strasse:" and
// Planograph lists; in the Grenzwert list as they stand, so that a comma ends a number.
TEST(SampleGenerator, NumberListsReadBackAsReported) {
  const SampleOptions cases[] = {
      {.layout = Layout::StrasseList, .points = 5000, .seed = 3, .crOnly = true},
      {.layout = Layout::PlanographList, .points = 5000, .seed = 2, .descending = true},
      {.layout = Layout::PlanographList, .points = 500, .seed = 5, .limitAfterRecords = true},
      {.layout = Layout::GrenzwertList, .points = 20000, .seed = 5, .commaLines = true},
  };
  for (const auto& o : cases) {
    SCOPED_TRACE(std::string(LayoutName(o.layout)) + " seed " + std::to_string(o.seed));
    const std::string text = GenerateSample(o);
    const auto lines = Lines(text, o.crOnly ? "\r" : "\r\n");
    const auto points = GeneratePoints(o);
    const int fileLimit = FileLimitTenthsMm(o);
    std::size_t k = 0;
    int tabs = 0, skipped = 0, cut = 0;
    for (std::size_t i = static_cast<std::size_t>(HeaderLineCount(o)); i < lines.size(); ++i) {
      std::string line = lines[i];
      tabs += line.find('\t') != std::string::npos;
      // -1 marks a speed or limit that the line did not give, which keeps it apart from a real 0.
      double n[4] = {0, 0, -1, -1};
      int got = 0;
      if (o.layout == Layout::GrenzwertList) {
        // The scan stops at the first comma. A comma in the station leaves one number, and the
        // line is skipped; a value of 3,27 is read as 3 and ends the scan at two numbers, so speed
        // and limit stay at -1.
        got = std::sscanf(line.c_str(), "%lf%lf%lf%lf", &n[0], &n[1], &n[2], &n[3]);
        skipped += got < 2;
        cut += got >= 2 && line.find(',') != std::string::npos;
      } else {
        std::replace(line.begin(), line.end(), ',', '.');
        // %lf skips blanks and tabs alike, so the "Strasse:" records may use either; the
        // Planograph form needs a semicolon right after the station.
        got = o.layout == Layout::PlanographList
                  ? std::sscanf(line.c_str(), "%lf;%lf;", &n[0], &n[1])
                  : std::sscanf(line.c_str(), "%lf%lf", &n[0], &n[1]);
      }
      // Lines that are no records drop out here too, such as a limit line that follows the
      // records.
      if (got < 2) continue;
      ASSERT_LT(k, points.size());
      // k advances only on lines that were read, so a record that just one side counts puts the
      // comparisons after it out of step.
      const auto& p = points[k++];
      ASSERT_EQ(std::llround(n[0] * 10000), p.stationDm) << line;
      ASSERT_EQ(std::lround(n[1] * 100), p.valueHundredthsMm) << line;
      if (o.layout == Layout::GrenzwertList) {
        // A speed left at -1 compares as -10, which is therefore what the points have to report
        // for a line cut short.
        ASSERT_EQ(std::lround(n[2] * 10), p.speedTenthsKmh) << line;
        // A limit in the record goes before the one for the whole file; a missing or negative one
        // falls back to it. The cast cuts off further decimals instead of rounding.
        ASSERT_EQ(got == 4 && n[3] >= 0 ? static_cast<int>(n[3] * 10) : fileLimit, p.limitTenthsMm)
            << line;
      }
    }
    EXPECT_EQ(k, points.size());
    if (o.layout == Layout::StrasseList) {
      EXPECT_EQ(text.find('\n'), std::string::npos);
      EXPECT_GT(tabs, 0);
      // Some records have a tab and some have none, so both forms are read.
      EXPECT_LT(tabs, static_cast<int>(points.size()));
    }
    if (o.layout == Layout::PlanographList) {
      // The literal is broken after \xDF because the d that follows is a hex digit and would be
      // taken into the escape.
      EXPECT_EQ(lines[0],
                "PLANOGRAPH: Me\xDF"
                "datens\xE4"
                "tze;");
      const std::string limit = "Grenzwert [mm]:;3,5;";
      EXPECT_EQ(std::count(lines.begin(), lines.end(), limit), 1);
      const auto header = static_cast<std::size_t>(HeaderLineCount(o));
      // The limit stands either in the second to last header line or after the last record; 3,5 mm
      // is reported as 35 both ways.
      EXPECT_EQ(o.limitAfterRecords ? lines.back() : lines[header - 2], limit);
      EXPECT_EQ(fileLimit, 35);
    }
    if (o.layout == Layout::GrenzwertList) {
      EXPECT_EQ(lines[0], "Grenzwert 3.5");
      EXPECT_GT(skipped, 0);  // a comma in the station
      EXPECT_GT(cut, 0);      // a comma in the value
      // Together the reported and the skipped lines make up the number asked for, so none is lost
      // unnoticed.
      EXPECT_EQ(points.size() + skipped, 20000u);
    }
  }
}

TEST(SampleGenerator, SemicolonListsHaveFixedFieldCountsAndReadBackAsReported) {
  for (const Layout layout : {Layout::PositionList, Layout::DatedList}) {
    SCOPED_TRACE(LayoutName(layout));
    const bool position = layout == Layout::PositionList;
    const SampleOptions o{.layout = layout, .points = 20000, .seed = 4, .descending = true};
    const auto lines = Lines(GenerateSample(o));
    const auto header = static_cast<std::size_t>(HeaderLineCount(o));
    const auto points = GeneratePoints(o);
    ASSERT_EQ(lines.size(), header + points.size());
    EXPECT_EQ(lines[0].size(), 19u);  // "dd.mm.yyyy hh:mm:ss"
    for (std::size_t i = 1; i < header; ++i) {
      const auto n = Split(lines[i], ';').size();
      // Four and five are the field counts of the two lists' records; a header line with either
      // count could be mistaken for data.
      EXPECT_TRUE(n != 4 && n != 5) << lines[i];
    }
    // Compares two truth values: the position list must have this heading and the dated list must
    // not.
    EXPECT_EQ(lines[header - 1] == "Position;Abweichung;Breite", position);
    int commaComments = 0, bareMarkers = 0, unmarkedComments = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const auto f = Split(lines[header + k], ';');
      ASSERT_EQ(f.size(), position ? 5u : 4u) << lines[header + k];
      const auto& p = points[k];
      // Stations are in metres here, not km: 123,4 becomes 1234 dm.
      ASSERT_EQ(std::llround(CommaDecimal(f[0]) * 10), p.stationDm);
      ASSERT_EQ(std::lround(CommaDecimal(f[1]) * 100), p.valueHundredthsMm);
      // Records of the dated list have no width field, so their points have to report 0.
      ASSERT_EQ(position ? std::lround(CommaDecimal(f[2]) * 100) : 0, p.widthCm);
      // The marker is second to last in both lists: index 3 of five fields, 2 of four.
      const std::string& marker = f[f.size() - 2];
      ASSERT_TRUE(marker == "0" || marker == "1");
      ASSERT_EQ(marker == "1", p.marked);
      std::string comment = f.back();
      // Counted before the commas are replaced, since afterwards there are none left. The points
      // report the comment with points in their place.
      commaComments += comment.find(',') != std::string::npos;
      std::replace(comment.begin(), comment.end(), ',', '.');
      ASSERT_EQ(comment, p.comment);
      // Marker and comment do not depend on each other, so the sample must hold marked points
      // without a comment and comments without a mark.
      bareMarkers += p.marked && p.comment.empty();
      unmarkedComments += !p.marked && !p.comment.empty();
    }
    EXPECT_GT(commaComments, 0);
    EXPECT_GT(bareMarkers, 0);
    EXPECT_GT(unmarkedComments, 0);
  }
}

TEST(SampleGenerator, CompanionRowsGiveTheReportedComments) {
  const SampleOptions o{
      .layout = Layout::GrenzwertList, .points = 30000, .seed = 9, .companion = true};
  std::map<long long, std::string> read;
  bool inTable = false;
  int outside = 0, shortRows = 0, emptyLast = 0, repeats = 0;
  for (const auto& row : Lines(GenerateCompanion(o))) {
    if (row == "table" || row == "/table") {
      inTable = row == "table";
      continue;
    }
    const auto f = Split(row, '\t');
    if (!inTable) {
      // Rows outside the table can have enough fields to pass for comments; a scan that ignored
      // the table's bounds would read them.
      outside += f.size() >= 5;
      continue;
    }
    if (f.size() < 5) {
      ++shortRows;
      continue;
    }
    const std::string text = Trim(f.back());
    if (text.empty()) {
      // Left before the station is stored, so a blank last field does not wipe out a comment read
      // earlier for the same station.
      ++emptyLast;
      continue;
    }
    const long long station = std::llround(std::strtod(f[0].c_str(), nullptr) * 10000);
    repeats += read.count(station) > 0;
    // A later row for a station replaces the earlier one, and the reported comments have to follow
    // the same rule.
    read[station] = text;
  }
  EXPECT_EQ(read, CompanionComments(o));
  // Windows-1252 throughout: umlauts, and no UTF-8 lead byte before a continuation byte.
  const std::string file = GenerateCompanion(o);
  EXPECT_NE(file.find('\xFC'), std::string::npos);
  for (std::size_t i = 0; i + 1 < file.size(); ++i) {
    // char may be signed, and bytes from 0x80 up would then compare as negative numbers.
    const auto lead = static_cast<unsigned char>(file[i]);
    const auto next = static_cast<unsigned char>(file[i + 1]);
    EXPECT_FALSE(lead >= 0xC2 && lead <= 0xF4 && next >= 0x80 && next <= 0xBF) << i;
  }
  EXPECT_GT(outside, 0);
  EXPECT_GT(shortRows, 0);
  EXPECT_GT(emptyLast, 0);
  EXPECT_GT(repeats, 0);

  int commented = 0;
  for (const auto& p : GeneratePoints(o)) {
    const auto it = read.find(p.stationDm);
    // Points and comments meet by station alone: a point is marked exactly when the companion
    // gives a comment for its station.
    ASSERT_EQ(p.comment, it == read.end() ? "" : it->second);
    ASSERT_EQ(p.marked, it != read.end());
    commented += p.marked;
  }
  EXPECT_GT(commented, 0);
  SampleOptions alone = o;
  alone.companion = false;
  // The same options without the companion leave no mark, so the marks come from the companion and
  // not from the list.
  for (const auto& p : GeneratePoints(alone)) ASSERT_FALSE(p.marked);
}

// The first two integers of a printout data line, a "*" read as a blank.
std::pair<long long, long long> PrintoutNumbers(std::string line) {
  const auto star = line.find('*');
  // A star in the first column stays, as it begins a text line and not a marked record. "  35*
  // 12345" gives 35 and 12345, while a line of words converts nothing and gives 0 and 0.
  if (star != std::string::npos && star > 0) line[star] = ' ';
  long long value = 0, station = 0;
  std::sscanf(line.c_str(), "%lld%lld", &value, &station);
  return {value, station};
}

TEST(SampleGenerator, PrintoutCarriesItsLabelsMarkersAndQuirks) {
  const SampleOptions plain{.layout = Layout::Printout, .points = 5000, .seed = 6};
  {
    const auto lines = Lines(GenerateSample(plain));
    const auto header = static_cast<std::size_t>(HeaderLineCount(plain));
    const auto points = GeneratePoints(plain);
    ASSERT_EQ(lines.size(), header + 5000);
    ASSERT_EQ(points.size(), 5000u);
    EXPECT_NE(lines[header - 1].find("-10   0  +10  +20  +30"), std::string::npos);
    const auto fahrt = std::find(lines.begin(), lines.end(), "  Messfahrt");
    // Makes sure that the line after the heading still belongs to the header before it is read.
    ASSERT_LT(fahrt + 1, lines.begin() + static_cast<long>(header));
    const std::string& when = fahrt[1];
    // These columns hold the digits of a date from position 0 and of a time from position 19; the
    // dots and the colon between them are checked below.
    for (const std::size_t at : {0u, 1u, 3u, 4u, 6u, 7u, 19u, 20u, 22u, 23u})
      EXPECT_TRUE(when.at(at) >= '0' && when[at] <= '9') << when;
    EXPECT_EQ(when.substr(2, 1) + when.substr(5, 1) + when.substr(21, 1), "..:");
    int pageBreaks = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
      std::string line = lines[header + k];
      if (line[0] == '\f') {
        ++pageBreaks;
        // Taken off so that the star's position is counted from the start of the record itself.
        line.erase(0, 1);
      }
      const auto star = line.find('*');
      ASSERT_TRUE(star == std::string::npos || star > 0);
      ASSERT_EQ(points[k].marked, star != std::string::npos);
      const auto [value, station] = PrintoutNumbers(line);
      // The printout gives tenths of a millimetre, so 35 stands for 350 hundredths.
      ASSERT_EQ(value * 10, points[k].valueHundredthsMm);
      ASSERT_EQ(station, points[k].stationDm);
      // An empty comment is found in any line, so this tests only the points that have one.
      ASSERT_NE(line.find(points[k].comment), std::string::npos);
    }
    EXPECT_GT(pageBreaks, 0);
    EXPECT_EQ(FileLimitTenthsMm(plain), 60);
  }

  SampleOptions o = plain;
  o.textLine = true;
  {
    const auto lines = Lines(GenerateSample(o));
    const auto points = GeneratePoints(o);
    EXPECT_EQ(lines.back(), "Ende der Messung");
    EXPECT_EQ(points.size(), 5002u);  // the last text line drops out
    int texts = 0;
    for (const auto& p : points) {
      // Split after \xFC because the f that follows is a hex digit and would be taken into the
      // escape.
      if (p.comment !=
              "* Handmarke Pr\xFC"
              "fer" &&
          p.comment != "Messunterbrechung Baustelle")
        continue;
      ++texts;
      EXPECT_EQ(p.stationDm, 0);
      EXPECT_EQ(p.valueHundredthsMm, 0);
      // One of the two texts begins with a star, which must not count as a marker.
      EXPECT_FALSE(p.marked);
    }
    EXPECT_EQ(texts, 2);
  }

  o = plain;
  o.zeroLast = true;
  {
    const auto lines = Lines(GenerateSample(o));
    EXPECT_EQ(PrintoutNumbers(lines.back()).second, 0);
    // The record with station 0 at the end does not cost a point.
    EXPECT_EQ(GeneratePoints(o).size(), 5000u);
  }

  o = plain;
  o.equalRuns = true;
  {
    const auto lines = Lines(GenerateSample(o));
    const auto points = GeneratePoints(o);
    ASSERT_EQ(points.size(), 5000u);
    std::map<long long, long long> highest;
    int repeated = 0;
    // No real station, so that a first station of 0 would not count as a repeat.
    long long last = -1;
    for (auto i = static_cast<std::size_t>(HeaderLineCount(o)); i < lines.size(); ++i) {
      // A form feed in front needs no removing here, as %lld skips it as white space.
      const auto [value, station] = PrintoutNumbers(lines[i]);
      repeated += station == last;
      last = station;
      // The right side is evaluated before highest[station] on the left creates an entry, so a
      // first value of -12 is stored as -12 and not raised to 0.
      highest[station] = highest.count(station) ? std::max(highest[station], value) : value;
    }
    EXPECT_GT(repeated, 0);
    for (std::size_t k = 0; k < points.size(); ++k) {
      // Lines with one station become one point with their highest value: -12, 35 and 20 give 350
      // hundredths.
      ASSERT_EQ(points[k].valueHundredthsMm, highest.at(points[k].stationDm) * 10);
      if (k > 0) {
        ASSERT_NE(points[k].stationDm, points[k - 1].stationDm);
      }
    }
  }

  o = plain;
  o.singleDigitLimit = true;
  {
    const auto lines = Lines(GenerateSample(o));
    const auto limit = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("Grenzwert") != std::string::npos;
    });
    ASSERT_NE(limit, lines.end());
    EXPECT_EQ(
        std::count_if(limit->begin(), limit->end(), [](char c) { return c >= '0' && c <= '9'; }),
        1);
    // A limit of a single digit is not taken up: the file then reports 0, where the plain printout
    // reports 60.
    EXPECT_EQ(FileLimitTenthsMm(o), 0);
    EXPECT_EQ(GeneratePoints(o).size(), 5000u);
  }

  o = plain;
  o.multiTrack = true;
  {
    const auto lines = Lines(GenerateSample(o));
    const auto tracks = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
      return l.find("Sp1   Sp2    Sp3") != std::string::npos;
    });
    // Without the heading the search gives the end, and the difference is then the number of
    // lines, which fails for 40 lines or more.
    EXPECT_LT(tracks - lines.begin(), 40);
    // A printout with several tracks gives no points at all, though 5000 were asked for.
    EXPECT_EQ(GeneratePoints(o).size(), 0u);
  }
}

TEST(SampleGenerator, ContentLooksLikeARealDrive) {
  const auto points = GeneratePoints({.layout = Layout::DatumColumns, .points = 20000});
  int peaks = 0, utf8 = 0, cp1252 = 0;
  int longestNegativeRun = 0, run = 0, plateau = 0, longestPlateau = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int v = points[i].valueHundredthsMm;
    // No value lies halfway between two tenths. 325 could become 3.2 or 3.3 mm depending on how a
    // reader rounds.
    EXPECT_NE(std::abs(v) % 10, 5);
    peaks += v > 600;
    run = v < 0 ? run + 1 : 0;
    longestNegativeRun = std::max(longestNegativeRun, run);
    // Counts the repeats after the first value, so the test for more than 10 below asks for at
    // least 12 equal values in a row.
    plateau = i > 0 && v == points[i - 1].valueHundredthsMm ? plateau + 1 : 0;
    longestPlateau = std::max(longestPlateau, plateau);
    const auto& c = points[i].comment;
    // 0xC3 leads the UTF-8 form of the German umlauts and is looked for first; any other byte with
    // the high bit set then counts as Windows-1252.
    if (c.find('\xC3') != std::string::npos)
      ++utf8;
    else if (std::any_of(c.begin(), c.end(), [](char ch) { return ch & 0x80; }))
      ++cp1252;
    EXPECT_GE(points[i].speedTenthsKmh, 30);
    EXPECT_LE(points[i].speedTenthsKmh, 80);
  }
  EXPECT_GT(peaks, 0);
  EXPECT_GT(longestNegativeRun, 60);  // a trough longer than 6 m
  EXPECT_GT(longestPlateau, 10);
  EXPECT_GT(utf8, 0);
  EXPECT_GT(cp1252, 0);
}

TEST(SampleGenerator, RefusesUnusableOptions) {
  // Besides a negative count and a step of 0, these are separators that are empty, a digit or the
  // same as the decimal mark, two kinds of line end at once, and a bare CR in the binary layout.
  const SampleOptions bad[] = {
      {.layout = Layout::PM01BS01, .points = -1},
      {.layout = Layout::PM01BS01, .stepDm = 0},
      {.layout = Layout::IMEXPORT001, .separator = ""},
      {.layout = Layout::IMEXPORT001, .separator = "1"},
      {.layout = Layout::IMEXPORT001, .separator = ",", .decimalMark = DecimalMark::Comma},
      {.layout = Layout::StrasseList, .lfOnly = true, .crOnly = true},
      {.layout = Layout::PM01BS02, .crOnly = true},
  };
  for (const auto& o : bad) EXPECT_THROW(GenerateSample(o), std::invalid_argument);
  EXPECT_THROW(GenerateCompanion({.layout = Layout::PositionList}), std::invalid_argument);
  EXPECT_EQ(ParseLayout("Datum"), Layout::DatumColumns);
  // An unknown name gives an empty result instead of an exception, unlike the options above.
  EXPECT_EQ(ParseLayout("pm01bs03"), std::nullopt);
}

}  // namespace
}  // namespace rilvex::samplegen
