#include "SampleGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace rilvex::samplegen {
namespace {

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

std::vector<std::string> Split(const std::string& line, char sep) {
  std::vector<std::string> fields(1);
  for (const char c : line) {
    if (c == sep) fields.emplace_back();
    else fields.back() += c;
  }
  return fields;
}

double ReadDouble(const std::string& bytes, std::size_t at) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | static_cast<unsigned char>(bytes[at + i]);
  return std::bit_cast<double>(bits);
}

TEST(SampleGenerator, SameOptionsGiveTheSameBytes) {
  for (const Layout layout :
       {Layout::PM01BS02, Layout::IMEXPORT001, Layout::PM01BS01, Layout::DatumColumns}) {
    SampleOptions o{.layout = layout, .points = 3000, .seed = 7};
    const std::string first = GenerateSample(o);
    EXPECT_EQ(GenerateSample(o), first) << LayoutName(layout);
    o.seed = 8;
    EXPECT_NE(GenerateSample(o), first) << LayoutName(layout);
  }
}

// Walks the binary records by their structure, not by line ends, and checks them
// against the points the generator reports.
TEST(SampleGenerator, Pm01bs02RecordsHoldLineEndBytesUnlessKeptClean) {
  for (const bool clean : {false, true}) {
    const SampleOptions o{.layout = Layout::PM01BS02, .points = 6000, .seed = 3,
                          .cleanDoubles = clean};
    const std::string file = GenerateSample(o);
    const auto points = GeneratePoints(o);
    std::size_t pos = file.find("\r\n***\r\n");
    ASSERT_NE(pos, std::string::npos);
    pos += 7;
    bool lineEndInDouble = false;
    for (const auto& p : points) {
      ASSERT_LE(pos + 42 + p.comment.size(), file.size());
      for (std::size_t i = pos; i < pos + 40; ++i)
        lineEndInDouble = lineEndInDouble || file[i] == '\n' || file[i] == '\r';
      EXPECT_EQ(std::lround(ReadDouble(file, pos) * 100), p.valueHundredthsMm);
      EXPECT_EQ(std::llround(ReadDouble(file, pos + 16) * 10000), p.stationDm);
      EXPECT_EQ(std::lround(ReadDouble(file, pos + 24) * 100), p.widthCm);
      EXPECT_EQ(file.substr(pos + 40, p.comment.size() + 2), p.comment + "\r\n");
      pos += 42 + p.comment.size();
    }
    EXPECT_EQ(file.substr(pos), "***\r\n");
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
  for (const Case c : {Case{false, 500, 500 + 999 * 5}, Case{true, 500 + 999 * 5, 500}}) {
    const SampleOptions o{.layout = Layout::PM01BS01, .points = 1000, .descending = c.descending,
                          .startStationDm = 500, .stepDm = 5};
    const auto lines = Lines(GenerateSample(o));
    ASSERT_EQ(lines.size(), 7u + 1000u);
    std::vector<long long> stations;
    for (std::size_t i = 7; i < lines.size(); ++i) {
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
    const SampleOptions o{.layout = Layout::DatumColumns, .points = 20000, .seed = 5,
                          .dateForm = form};
    const auto lines = Lines(GenerateSample(o));
    const auto header = static_cast<std::size_t>(HeaderLineCount(o));
    ASSERT_GE(lines.size(), header + 20000);
    EXPECT_EQ(lines[1].rfind(form == DateForm::WithZeit ? "Datum: " : "Datum:;", 0), 0u);
    EXPECT_EQ(Split(lines[header - 2], ';').at(0), "Station");
    int continuations = 0;
    for (std::size_t i = header; i < lines.size(); ++i) {
      const auto fields = Split(lines[i], ';');
      if (fields.size() == 8) continue;
      ASSERT_EQ(fields.size(), 2u) << lines[i];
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
  quirky.separator = "TABULATOR";
  quirky.lfOnly = true;
  quirky.missingClosingSeparator = true;
  const std::string odd = GenerateSample(quirky);
  EXPECT_EQ(odd.rfind("IMEXPORT001 FELDTRENNER=TABULATOR\n", 0), 0u);
  EXPECT_EQ(odd.find('\r'), std::string::npos);
  EXPECT_EQ(odd.rfind("***"), odd.find("\n***\n") + 1);  // only the opening one
  EXPECT_NE(odd.find("\tRiss\tquer\n"), std::string::npos);
}

TEST(SampleGenerator, ContentLooksLikeARealDrive) {
  const auto points = GeneratePoints({.layout = Layout::DatumColumns, .points = 20000});
  int peaks = 0, utf8 = 0, cp1252 = 0;
  int longestNegativeRun = 0, run = 0, plateau = 0, longestPlateau = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const int v = points[i].valueHundredthsMm;
    EXPECT_NE(std::abs(v) % 10, 5);
    peaks += v > 600;
    run = v < 0 ? run + 1 : 0;
    longestNegativeRun = std::max(longestNegativeRun, run);
    plateau = i > 0 && v == points[i - 1].valueHundredthsMm ? plateau + 1 : 0;
    longestPlateau = std::max(longestPlateau, plateau);
    const auto& c = points[i].comment;
    if (c.find('\xC3') != std::string::npos) ++utf8;
    else if (std::any_of(c.begin(), c.end(), [](char ch) { return ch & 0x80; })) ++cp1252;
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
  const SampleOptions bad[] = {
      {.layout = Layout::PM01BS01, .points = -1},
      {.layout = Layout::PM01BS01, .stepDm = 0},
      {.layout = Layout::IMEXPORT001, .separator = ""},
      {.layout = Layout::IMEXPORT001, .separator = "1"},
      {.layout = Layout::IMEXPORT001, .separator = ",", .decimalMark = DecimalMark::Comma},
  };
  for (const auto& o : bad) EXPECT_THROW(GenerateSample(o), std::invalid_argument);
  EXPECT_EQ(ParseLayout("Datum"), Layout::DatumColumns);
  EXPECT_EQ(ParseLayout("pm01bs03"), std::nullopt);
}

}  // namespace
}  // namespace rilvex::samplegen
