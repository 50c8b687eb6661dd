// Malformed measurement files read from disk: truncated, with NUL bytes, overlong lines,
// overlong and out-of-range numbers, NaN and infinities, or no file at all. Each must
// give a declined reader, a value read as 0 or the system's reason for not reading,
// never a crash, and never a change of the file.
#include <gtest/gtest.h>

#include "platform/Files.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>

#include "SampleGenerator.h"
#include "measurement/MessFahrtDaten.h"
#include "platform/ScriptedPrompts.h"
#include "support/TempFolder.h"

namespace rilvex {
namespace {

namespace fs = std::filesystem;
using samplegen::Layout;
using testing::ReadAll;

constexpr Layout kLayouts[] = {Layout::PM01BS02,     Layout::IMEXPORT001, Layout::PM01BS01,
                               Layout::DatumColumns, Layout::StrasseList, Layout::GrenzwertList,
                               Layout::PositionList, Layout::DatedList,   Layout::PlanographList,
                               Layout::Printout};

bool IsTextMode(Layout layout) {
  return layout != Layout::PM01BS02 && layout != Layout::IMEXPORT001;
}

std::string Sample(Layout layout, long long points = 60) {
  return samplegen::GenerateSample({.layout = layout, .points = points, .seed = 5});
}

// The offset of line n (0-based) of a text.
std::size_t LineStart(const std::string& text, long long n) {
  std::size_t at = 0;
  while (n-- > 0) at = text.find('\n', at) + 1;
  return at;
}

// The first data line of a sample and where it starts.
std::size_t FirstRecord(Layout layout, const std::string& text) {
  return LineStart(text, samplegen::HeaderLineCount({.layout = layout, .points = 60, .seed = 5}));
}

class MalformedFiles : public testing::TempFolderTest {
 protected:
  // Writes the bytes, loads them and checks that the file is as it was.
  CMessFahrtDaten Load(const std::string& bytes, LoadResult* result = nullptr) {
    const fs::path path = dir_ / "fahrt.dat";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    CMessFahrtDaten drive;
    const LoadResult r = drive.LoadFromFile(path, prompts_);
    if (result) *result = r;
    EXPECT_EQ(ReadAll(path), bytes) << "the measurement file was changed";
    ExpectSane(drive);
    return drive;
  }

  // Every query of a drive answers, with numbers inside what the readers store.
  static void ExpectSane(const CMessFahrtDaten& drive) {
    for (int i = 0; i < drive.DisplayedCount(); ++i) {
      const MESSUNG m = drive.RecordAt(i);
      ASSERT_LE(std::abs(static_cast<long long>(m.station)), 1'000'000'000LL) << i;
      ASSERT_LE(std::abs(static_cast<long long>(m.value)), 1'000'000'000LL) << i;
      ASSERT_LE(std::abs(static_cast<long long>(m.width)), 1'000'000'000LL) << i;
      ASSERT_FALSE(std::isnan(m.speed)) << i;
    }
    int start = 0, end = 0;
    drive.FullRange(start, end);
  }

  static std::vector<std::pair<int, int>> Points(const CMessFahrtDaten& drive) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < drive.DisplayedCount(); ++i)
      out.emplace_back(drive.StationAt(i), drive.ValueAt(i));
    return out;
  }

  ScriptedPrompts prompts_;
};

// Cut anywhere, a file gives at most the points of the whole file, and those before the
// cut line as the whole file gives them.
TEST_F(MalformedFiles, TruncatedFilesOfEveryLayout) {
  for (const Layout layout : kLayouts) {
    const std::string whole = Sample(layout, 40);
    const auto all = Points(Load(whole));
    ASSERT_FALSE(all.empty()) << samplegen::LayoutName(layout);
    for (std::size_t cut = 0; cut < whole.size(); cut += 1 + cut / 20) {
      const CMessFahrtDaten drive = Load(whole.substr(0, cut));
      const auto points = Points(drive);
      ASSERT_LE(points.size(), all.size()) << samplegen::LayoutName(layout) << " cut " << cut;
      // The last point read may come from the cut line; the printout also drops a last
      // point at station 0 and merges equal stations, so leave it two.
      for (std::size_t i = 0; i + 2 < points.size(); ++i)
        ASSERT_EQ(points[i], all[i])
            << samplegen::LayoutName(layout) << " cut " << cut << " #" << i;
    }
  }
}

// NUL bytes in the header, inside a record and at the very start: the text layouts drop
// them inside a short line, the framed layouts read on; nothing crashes.
TEST_F(MalformedFiles, NulBytes) {
  for (const Layout layout : kLayouts) {
    const std::string whole = Sample(layout);
    const auto all = Points(Load(whole));
    const std::size_t record = FirstRecord(layout, whole);
    for (const std::size_t at : {std::size_t{0}, std::size_t{3}, record + 2, whole.size() / 2}) {
      std::string bytes = whole;
      bytes.insert(at, std::string("\0\0", 2));
      const CMessFahrtDaten drive = Load(bytes);
      if (IsTextMode(layout) && at > 0) {
        EXPECT_EQ(Points(drive), all) << samplegen::LayoutName(layout) << " at " << at;
      }
    }
    Load(std::string(5000, '\0'));
    Load(whole.substr(0, record) + std::string(3000, '\0'));
  }
}

// A line reaching 2047 bytes ends the reading of a text layout: what comes after it is
// not read. One byte shorter, the lines after it are read.
TEST_F(MalformedFiles, LinesOf2047BytesAndMore) {
  for (const Layout layout : kLayouts) {
    const std::string whole = Sample(layout);
    const std::size_t cut = LineStart(whole, 40);
    const auto before = Points(Load(whole.substr(0, cut)));
    for (const std::size_t length : {2046u, 2047u, 2048u, 5000u, 100000u}) {
      for (const char fill : {'7', 'x', ' '}) {
        const std::string bytes =
            whole.substr(0, cut) + std::string(length, fill) + "\r\n" + whole.substr(cut);
        const CMessFahrtDaten drive = Load(bytes);
        if (IsTextMode(layout) && length >= 2047) {
          EXPECT_EQ(Points(drive), before) << samplegen::LayoutName(layout) << " " << length;
        }
      }
    }
  }
}

// Number fields replaced: 400 digits, huge and tiny exponents, signs alone, "nan" and
// "inf" as text. The record is skipped or read with what the field gives; the stored
// numbers stay inside the int range.
TEST_F(MalformedFiles, OverlongAndOutOfRangeNumbers) {
  const std::string digits(400, '9');
  const std::string fields[] = {digits,  "-" + digits, "0," + digits, "1e999", "-1e400", "1e-400",
                                "1e308", "9e9",        "-",           "nan",   "inf",    "+-3"};
  for (const Layout layout : kLayouts) {
    if (layout == Layout::PM01BS02) continue;  // binary numbers: see the next test
    const std::string whole = Sample(layout);
    const std::size_t line = LineStart(whole, 30);
    const std::size_t lineEnd = whole.find('\r', line);
    const std::string record = whole.substr(line, lineEnd - line);
    for (const std::string& field : fields) {
      // The first number (station or value by layout) and then the second.
      for (int which = 0; which < 2; ++which) {
        std::string changed = record;
        std::size_t start = changed.find_first_of("-0123456789");
        for (int k = 0; k < which && start != std::string::npos; ++k)
          start = changed.find_first_of("-0123456789", changed.find_first_of(";\t |", start) + 1);
        if (start == std::string::npos) continue;
        const std::size_t end = changed.find_first_of(";\t |", start);
        changed.replace(start, end == std::string::npos ? std::string::npos : end - start, field);
        const std::string bytes = whole.substr(0, line) + changed + whole.substr(lineEnd);
        const CMessFahrtDaten drive = Load(bytes);
        EXPECT_TRUE(drive.IsLoaded()) << samplegen::LayoutName(layout) << " " << field;
      }
    }
  }
}

void PutDouble(std::string& bytes, std::size_t at, double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// PM01BS02 records carry doubles: NaN, infinities and numbers beyond any drive make the
// record unreadable; the others are read.
TEST_F(MalformedFiles, NanAndInfinityInPm01bs02) {
  const std::string whole = samplegen::GenerateSample(
      {.layout = Layout::PM01BS02, .points = 60, .seed = 5, .cleanDoubles = true});
  const auto all = Points(Load(whole));
  ASSERT_EQ(all.size(), 60u);
  const std::size_t record = FirstRecord(Layout::PM01BS02, whole);
  const double bad[] = {std::numeric_limits<double>::quiet_NaN(),
                        -std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(),
                        -std::numeric_limits<double>::infinity(),
                        1e300,
                        -1e300,
                        std::numeric_limits<double>::denorm_min()};
  for (const int field : {0, 2, 3}) {  // value mm, station km, width m
    for (const double x : bad) {
      std::string bytes = whole;
      PutDouble(bytes, record + field * 8, x);
      const auto points = Points(Load(bytes));
      const bool readable = x == std::numeric_limits<double>::denorm_min();
      EXPECT_EQ(points.size(), readable ? 60u : 59u) << field << " " << x;
    }
  }
  // The unused doubles are not read at all.
  std::string bytes = whole;
  PutDouble(bytes, record + 8, std::numeric_limits<double>::quiet_NaN());
  PutDouble(bytes, record + 32, std::numeric_limits<double>::infinity());
  EXPECT_EQ(Points(Load(bytes)), all);
}

// Stations far below zero and near the int limits: read when storable, skipped when
// not; the range and its widening stay defined.
TEST_F(MalformedFiles, NegativeAndEnormousStations) {
  const std::string header = "IMEXPORT001 FELDTRENNER=;\r\n***\r\n";
  const struct {
    std::string km;  // the station field, km
    bool read;
  } cases[] = {{"-0.5", true},         {"-99999", true},        {"99999", true},
               {"100000.0001", false}, {"-100000.0001", false}, {"214748.3647", false},
               {"1e12", false},        {"-1e12", false}};
  for (const auto& c : cases) {
    const std::string bytes = header + "1.0;" + c.km + ";3.5;\r\n2.0;0.0001;3.5;\r\n***\r\n";
    const CMessFahrtDaten drive = Load(bytes);
    ASSERT_TRUE(drive.IsLoaded()) << c.km;
    EXPECT_EQ(drive.DisplayedCount(), c.read ? 2 : 1) << c.km;
  }
}

// A folder or a file that cannot be opened given as the measurement file: not read, with
// the system's reason, and nothing imported.
TEST_F(MalformedFiles, FolderOrUnreadableFile) {
  CMessFahrtDaten drive;
  const LoadResult folder = drive.LoadFromFile(dir_, prompts_);
  EXPECT_FALSE(folder.read);
  EXPECT_FALSE(folder.error.empty());
  EXPECT_FALSE(drive.IsLoaded());

  const LoadResult missing = drive.LoadFromFile(dir_ / "none.dat", prompts_);
  EXPECT_FALSE(missing.read);
  EXPECT_FALSE(missing.error.empty());

  const fs::path locked = dir_ / "locked.dat";
  std::ofstream(locked) << Sample(Layout::StrasseList);
  fs::permissions(locked, fs::perms::none);
  if (std::FILE* f = OpenFile(locked, "rb")) {  // root reads it all the same
    std::fclose(f);
  } else {
    const LoadResult unreadable = drive.LoadFromFile(locked, prompts_);
    EXPECT_FALSE(unreadable.read);
    EXPECT_FALSE(drive.IsLoaded());
  }
  fs::permissions(locked, fs::perms::owner_all);
}

}  // namespace
}  // namespace rilvex
