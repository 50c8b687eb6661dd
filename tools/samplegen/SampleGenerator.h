// Synthetic Planograph measurement files in four layouts, for tests, benchmarks and
// the shipped samples. Written independently of the engine's readers, so that a
// misreading in a reader is not mirrored here. Deterministic: the same options give
// the same bytes on every platform (own random generator, integer formatting).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rilvex::samplegen {

enum class Layout { PM01BS02, IMEXPORT001, PM01BS01, DatumColumns };

// BySeed: IMEXPORT001 takes a comma for odd seeds and a point for even ones; the
// other text layouts take a comma, as the instrument's software writes them.
enum class DecimalMark { BySeed, Comma, Point };

// The two date lines of the "Datum:" columns: "Datum: 14.05.2024 Zeit: 09:37:12" and
// "Datum:;14.05.2024, 09:37:12". BySeed: the first for odd seeds.
enum class DateForm { BySeed, WithZeit, WithSemicolon };

struct SampleOptions {
  Layout layout = Layout::PM01BS02;
  long long points = 2000;
  unsigned seed = 1;
  // Descending drives run from startStationDm + (points - 1) * stepDm down to
  // startStationDm.
  bool descending = false;
  long long startStationDm = 0;
  int stepDm = 1;  // 0.1 m, the Planograph's usual spacing
  bool lfOnly = false;  // every line ends with LF alone, the binary records too
  bool missingClosingSeparator = false;  // PM01BS02 and IMEXPORT001: no closing "***"
  // PM01BS02: runs of the lane width 3.25 m (0x400A000000000000), so that many
  // records carry the byte 0x0A in their numbers, as real files do.
  bool lfInsideDouble = false;
  // PM01BS02: keep 0x0A and 0x0D out of every double, see GenerateSample. Real files
  // have no such care; this is for checking a reader against a file without them.
  bool cleanDoubles = false;
  // IMEXPORT001 field separator; "TABULATOR" is a tab and is written as that word.
  std::string separator = ";";
  DecimalMark decimalMark = DecimalMark::BySeed;
  DateForm dateForm = DateForm::BySeed;
};

// One point as the file carries it. Values are hundredths of a millimetre whose last
// digit is never 5, so rounding to 0.1 mm is never a tie.
struct SamplePoint {
  long long stationDm = 0;
  int valueHundredthsMm = 0;
  int widthCm = 0;
  int speedTenthsKmh = 0;  // written only by the "Datum:" columns
  int limitTenthsMm = 0;   // written only by the "Datum:" columns
  std::string comment;     // the bytes written, UTF-8 or Windows-1252 as it falls
  bool commentOnOwnLine = false;  // "Datum:" columns: on a continuation line
};

// The whole file. Throws std::invalid_argument for unusable options: points < 0,
// stepDm < 1, an IMEXPORT001 separator that is empty, holds a line end, a digit, a
// sign or 0xBF, or clashes with the decimal mark.
//
// PM01BS02 with cleanDoubles keeps 0x0A and 0x0D out of all five doubles. A
// double whose low bytes hit one is moved by less than 4e-7 (mm, km or m), which
// neither the readers' rounding nor a "%f" text of it shows. Where that is not
// enough, and always when a top byte is hit: a value goes to the next clean
// hundredth toward zero (3.25-3.37 mm and 3.63-3.74 mm never occur), and a point
// whose station cannot be written is left out, a gap as after a measurement break
// (3250.0-3374.9 m, 3625.0-3749.9 m and short stretches elsewhere, about 2 % of the
// stations of a long drive, 14 in the first 200 m). GeneratePoints lists what
// was kept.
std::string GenerateSample(const SampleOptions& options);

// The points that GenerateSample writes, in file order.
std::vector<SamplePoint> GeneratePoints(const SampleOptions& options);

// The number of lines before the first record line: for the "Datum:" columns the
// skiprows of a CSV reader; for PM01BS02 and IMEXPORT001 the header lines and the
// opening "***".
long long HeaderLineCount(const SampleOptions& options);

// "pm01bs02", "imexport001", "pm01bs01", "datum"; letter case does not matter.
std::optional<Layout> ParseLayout(std::string_view name);
std::string_view LayoutName(Layout layout);

}  // namespace rilvex::samplegen
