// Synthetic Planograph measurement files in ten layouts, for tests, benchmarks and
// the shipped samples. Written independently of the engine's readers, so that a
// misreading in a reader is not mirrored here. Deterministic: the same options give
// the same bytes on every platform (own random generator, integer formatting).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rilvex::samplegen {

enum class Layout {
  PM01BS02,
  IMEXPORT001,
  PM01BS01,
  DatumColumns,
  StrasseList,     // "Strasse:" and "Start-Km:", then "<km> <mm>" with decimal commas
  GrenzwertList,   // "Grenzwert 4.0", then "<km> <mm> [<km/h> [<mm>]]" with points
  PositionList,    // date line, header, "Position;Abweichung;Breite", five ";"-fields
  DatedList,       // date line, header, four ";"-fields
  PlanographList,  // "PLANOGRAPH: Meßdatensätze;", "<km>;<mm>;" with decimal commas
  Printout,        // the instrument's printed protocol, integers in 0.1 mm and dm
};

// BySeed: IMEXPORT001 takes a comma for odd seeds and a point for even ones; the
// other text layouts take a comma, as the instrument's software writes them. The
// further lists and the printout keep the marks their formats fix.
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
  int stepDm = 1;                        // 0.1 m, the Planograph's usual spacing
  bool lfOnly = false;                   // every line ends with LF alone, the binary records too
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
  bool crOnly = false;  // text layouts: every line ends with CR alone

  // Grenzwert list: the points carry the comments of the ".PGC" file that
  // GenerateCompanion writes; without it they have none.
  bool companion = false;
  // Grenzwert list: now and then a line with a decimal comma, which ends the number
  // there: in the value (the reader gets its whole part and no speed or limit) or in
  // the station (the reader gets one number and skips the line).
  bool commaLines = false;
  bool limitAfterRecords = false;  // Planograph list: "Grenzwert [mm]:" after the records
  // Printout: a "*" line and a remark among the data (drives of 10 points or more),
  // and "Ende der Messung" last; the reader takes each as value 0 at station 0, and
  // drops the last one.
  bool textLine = false;
  bool zeroLast = false;  // printout: a last data line at station 0, which the reader drops
  // Printout: now and then 2 to 4 lines at one station, as when the instrument stood;
  // the reader merges them.
  bool equalRuns = false;
  bool singleDigitLimit = false;  // printout: "Grenzwert: 4 mm", which gives the limit 0
  bool multiTrack = false;        // printout: three tracks "Sp1   Sp2    Sp3", which is refused
};

// One point as the file carries it. Values are hundredths of a millimetre whose last
// digit is never 5, so rounding to 0.1 mm is never a tie; the printout carries tenths,
// so its values end in 0.
//
// Where the reader of a further list layout changes what the file says, the point is
// the reader's view:
// - Grenzwert list: speed and limit as the reader takes them, -10 (-1.0 km/h) for a
//   line without a speed and the file limit for one without a limit or with -1; a
//   line with a comma in its value gives the value's whole part; a line with a comma
//   in its station is left out. The comment is the ".PGC" text, trimmed, when
//   `companion` is set, and empty otherwise.
// - Position and dated lists: every "," of the comment is a "."; the comment is not
//   trimmed; marked is the marker field.
// - Printout: equal neighbouring stations merged (the larger value; the comment of a
//   marked later line), a last point at station 0 left out, text lines as value 0 at
//   station 0 with the line as comment (the raw list; a displayed range that does not
//   hold station 0 leaves them out). No points for a multi-track file.
// Comments are the bytes before the readers' umlaut repair; the ".PGC" texts are
// Windows-1252 throughout, as the instrument's software writes comment files. A
// printout comment taken over in a merge is repaired as the reader does; the generator
// writes those without UTF-8.
struct SamplePoint {
  long long stationDm = 0;
  int valueHundredthsMm = 0;
  int widthCm = 0;         // 0 in the layouts without a width: lists other than Position, printout
  int speedTenthsKmh = 0;  // written only by the "Datum:" columns and the Grenzwert list
  int limitTenthsMm = 0;   // written only by the "Datum:" columns and the Grenzwert list
  std::string comment;     // the bytes written, UTF-8 or Windows-1252 as it falls
  bool commentOnOwnLine = false;  // "Datum:" columns: on a continuation line
  bool marked = false;            // as the reader sets it
};

// The whole file. Throws std::invalid_argument for unusable options: points < 0,
// stepDm < 1, an IMEXPORT001 separator that is empty, holds a line end, a digit, a
// sign or 0xBF, or clashes with the decimal mark, lfOnly together with crOnly, crOnly
// for PM01BS02 or IMEXPORT001.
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

// The points that GenerateSample writes, in file order; for the further layouts as
// their readers see them (see SamplePoint).
std::vector<SamplePoint> GeneratePoints(const SampleOptions& options);

// The Grenzwert list's ".PGC" comment file, to be written beside it under the same
// name with ".PGC" for the last four characters. Besides the rows that give comments
// it holds rows outside "table" ... "/table", rows of fewer than five fields, rows
// with an empty last field, and later rows that repeat a station with a new text.
// Throws std::invalid_argument for other layouts.
std::string GenerateCompanion(const SampleOptions& options);

// The comments that the ".PGC" file gives, by station in dm, trimmed: what a reader
// of it keeps. Throws as GenerateCompanion.
std::map<long long, std::string> CompanionComments(const SampleOptions& options);

// The limit in 0.1 mm that the reader takes from the file: Grenzwert list, Planograph
// list and printout; 0 for the other layouts.
int FileLimitTenthsMm(const SampleOptions& options);

// The number of lines before the first record line, empty lines counted: for the
// "Datum:" columns the skiprows of a CSV reader; for PM01BS02 and IMEXPORT001 the
// header lines and the opening "***"; for the printout up to its scale line (the
// "Sp1" line of a multi-track file).
long long HeaderLineCount(const SampleOptions& options);

// "pm01bs02", "imexport001", "pm01bs01", "datum", "strasse", "grenzwert", "position",
// "dated", "planograph", "printout"; letter case does not matter.
std::optional<Layout> ParseLayout(std::string_view name);
std::string_view LayoutName(Layout layout);

}  // namespace rilvex::samplegen
