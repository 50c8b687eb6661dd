/*
 * Builds synthetic measurement files in ten layouts from a seed, and the points that a reader
 * should get from them. PointSource makes the raw points; ListSource wraps it for the further
 * layouts and adds markers, repeated stations and text lines. Writer turns the points into bytes,
 * while GeneratePoints and ListPoints turn them into expected values. Both sides run a fresh
 * source over the same options, so they agree only as long as the random draws keep their number
 * and order. Lengths, values and speeds stay integers until they are written.
 */
#include "SampleGenerator.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <utility>

namespace rilvex::samplegen {
namespace {

// splitmix64: tiny, fully defined, and the same everywhere (the standard
// distributions are not).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    // The sum is meant to wrap; unsigned arithmetic defines that, so the sequence is the same on
    // all platforms.
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // Uniform in [lo, hi].
  long long Range(long long lo, long long hi) {
    // Needs lo <= hi. One call uses up one number of the stream whatever the bounds are, so
    // changing a range leaves the later draws where they were, while adding a call shifts them.
    return lo + static_cast<long long>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
  }

  // Chance(25) holds for 0 to 24 out of 0 to 99.
  bool Chance(int percent) { return Range(0, 99) < percent; }

 private:
  std::uint64_t state_;
};

// Separate streams, so that the header choices do not shift the points.
Random PointRandom(unsigned seed) { return Random(0x5EED0000ull ^ seed); }
// The seed is widened to 64 bits before the shift; in 32 bits a large seed would lose its upper
// bits and share its header with others.
Random HeaderRandom(unsigned seed) { return Random(0x4EAD0000ull ^ (std::uint64_t{seed} << 20)); }
// The further layouts' own choices (markers, quirks) and the ".PGC" rows, apart from
// both, so that the first four layouts keep their bytes.
Random ListRandom(unsigned seed) { return Random(0x1157000000ull ^ (std::uint64_t{seed} << 24)); }
Random CompanionRandom(unsigned seed) {
  return Random(0xC0AA000000ull ^ (std::uint64_t{seed} << 28));
}

// Every escape is closed by a literal break, so that a following letter is not taken
// as a further hex digit. UTF-8 and Windows-1252 are mixed, as in real files; no byte
// is one that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D).
constexpr std::string_view kComments[] = {
    "Schacht",
    "Br\xC3\xBC"
    "cke Anfang",  // UTF-8
    "Br\xFC"
    "cke Ende",  // Windows-1252
    "\xC3\x9C"
    "bergang",  // UTF-8
    "\xDC"
    "bergang",  // Windows-1252
    "Riss",
    "Riss l\xE4"
    "ngs",  // Windows-1252
    "Fahrbahn\xC3\xBC"
    "bergang",  // UTF-8
    "Flickstelle",
    "Einlauf",
    "Stra\xC3\x9F"
    "eneinm\xC3\xBC"
    "ndung",  // UTF-8
    "Schacht ges\xE4"
    "ubert",  // Windows-1252
};
// Used in place of a table comment in IMEXPORT001, where the text then contains the field
// separator itself.
constexpr std::string_view kSeparatorComment[] = {"Riss", "quer"};  // joined by the separator
// The position and dated lists' readers turn every "," of a line into "."; real
// comments have commas all the same.
constexpr std::string_view kCommaComments[] = {
    "Riss, quer",
    "Schacht, abgesenkt",
    "Flickstelle, ca. 2 m",
    "Einlauf, links",
};
// For printout lines that the reader merges into a neighbour through its umlaut
// repair: no UTF-8, so that the repair has nothing to do.
constexpr std::string_view kPlainComments[] = {
    "Schacht",
    "Riss",
    "Flickstelle",
    "Br\xFC"
    "cke Ende",
    "Einlauf",
    "Stillstand",
};

constexpr std::string_view kOffices[] = {
    "Staatliches Bauamt Rosenheim",
    "Autobahn GmbH NL S\xFC"
    "dbayern",
    "Landesbetrieb Stra\xDF"
    "enbau NRW",
    "Stra\xDF"
    "enbauamt Ulm",
    "Regierungspr\xE4"
    "sidium T\xFC"
    "bingen",
};
constexpr std::string_view kDepartments[] = {
    "Abt. 3 Stra\xDF"
    "enbau",
    "Bau\xFC"
    "berwachung",
    "Qualit\xE4"
    "tssicherung",
    "Pr\xFC"
    "ftechnik",
};
constexpr std::string_view kExaminers[] = {
    "Dipl.-Ing. K. Haller",
    "M. Schr\xF6"
    "der",
    "S. Wei\xDF",
    "T. Brandst\xE4"
    "tter",
};
// Has to keep the length and order of kExaminers, because MakeHeader uses one index for both
// tables.
constexpr std::string_view kExaminersUtf8[] = {
    "Dipl.-Ing. K. Haller",
    "M. Schr\xC3\xB6"
    "der",
    "S. Wei\xC3\x9F",
    "T. Brandst\xC3\xA4"
    "tter",
};
constexpr std::string_view kRoadTypes[] = {"B", "A", "L", "K", "St"};
constexpr std::string_view kMeasures[] = {
    "Deckenerneuerung Abschnitt 2",
    "Neubau Ortsumfahrung",
    "Abnahme Fahrbahndecke",
    "Gew\xE4"
    "hrleistung 4 Jahre",
};
constexpr std::string_view kStreetNames[] = {
    "Ortsdurchfahrt",
    "Ortsumfahrung",
    "Zubringer Gewerbegebiet",
    "Anschlussstelle Nord",
};

// The string views point into the constant tables above, so a Header can be copied freely and owns
// no text.
struct Header {
  int day, month, year, hour, minute, second;
  std::string_view office, department, examiner, examinerUtf8, roadType, measure, street;
  int roadNumber;
  bool extraPair;
  bool utf8Height;  // "Datum:" column line: "Höhe" in UTF-8 or Windows-1252
};

template <class T, std::size_t N>
const T& Pick(Random& r, const T (&table)[N]) {
  return table[r.Range(0, N - 1)];
}

// The draws below have a fixed order. A new one belongs at the end, or the fields after it change
// for existing seeds.
Header MakeHeader(unsigned seed) {
  Random r = HeaderRandom(seed);
  Header h{};
  // Stops at 28, so that the day exists in whatever month is drawn.
  h.day = static_cast<int>(r.Range(1, 28));
  h.month = static_cast<int>(r.Range(4, 10));
  h.year = static_cast<int>(r.Range(2018, 2024));
  h.hour = static_cast<int>(r.Range(7, 15));
  h.minute = static_cast<int>(r.Range(0, 59));
  h.second = static_cast<int>(r.Range(0, 59));
  h.office = Pick(r, kOffices);
  h.department = Pick(r, kDepartments);
  // Drawn once, so that both spellings name the same examiner.
  const auto who = r.Range(0, std::size(kExaminers) - 1);
  h.examiner = kExaminers[who];
  h.examinerUtf8 = kExaminersUtf8[who];
  h.roadType = Pick(r, kRoadTypes);
  h.measure = Pick(r, kMeasures);
  h.street = Pick(r, kStreetNames);
  h.roadNumber = static_cast<int>(r.Range(2, 499));
  h.extraPair = r.Chance(60);
  h.utf8Height = r.Chance(50);
  return h;
}

// --- number text -------------------------------------------------------------------

void AppendInt(std::string& out, long long v) {
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, res.ptr);
}

// scaled / 10^decimals with exactly `decimals` decimals. Integers all the way, so the
// text is exact and the same on every platform.
void AppendFixed(std::string& out, long long scaled, int decimals, char mark) {
  // The table bounds decimals to 0 to 7.
  static constexpr long long kPow10[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
  // The sign is written apart, since the integer part alone can lose it: -5 with two decimals has
  // the integer part 0 but must give -0.05.
  if (scaled < 0) {
    out += '-';
    scaled = -scaled;
  }
  AppendInt(out, scaled / kPow10[decimals]);
  if (decimals == 0) return;
  out += mark;
  char buf[24];
  long long frac = scaled % kPow10[decimals];
  // Digits are taken from the right into fixed places, which keeps leading zeros: 12045 with four
  // decimals gives 1 and then 2045, and 10045 gives 1 and then 0045.
  for (int i = decimals - 1; i >= 0; --i) {
    buf[i] = static_cast<char>('0' + frac % 10);
    frac /= 10;
  }
  out.append(buf, static_cast<std::size_t>(decimals));
}

void Append2(std::string& out, int v) {  // "%02d" for 0..99
  out += static_cast<char>('0' + v / 10);
  out += static_cast<char>('0' + v % 10);
}

void AppendPadded(std::string& out, long long v, int width) {  // "%*lld"
  char buf[24];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  // A number wider than the column is written in full and pushes the rest of the line to the
  // right.
  for (auto n = res.ptr - buf; n < width; ++n) out += ' ';
  out.append(buf, res.ptr);
}

// --- clean doubles -------------------------------------------------------------------

bool IsClean(double x) {
  // Looks at the eight bytes as they will stand in the file. A 0x0A or 0x0D among them could be
  // taken for a line end by a reader that splits the file into lines.
  const auto bits = std::bit_cast<std::uint64_t>(x);
  for (int i = 0; i < 8; ++i) {
    const auto b = (bits >> (8 * i)) & 0xFF;
    if (b == 0x0A || b == 0x0D) return false;
  }
  return true;
}

// The double nearest to x, within room, that holds neither 0x0A nor 0x0D. Searched
// outward from tiny steps so that the text forms of the value barely change.
std::optional<double> CleanNear(double x, double room) {
  if (IsClean(x)) return x;
  // The step grows from a billionth of the room by 1.6 each time, so about 45 steps cover it, with
  // the larger value tried first.
  for (double d = room * 1e-9; d <= room; d *= 1.6) {
    if (IsClean(x + d)) return x + d;
    if (IsClean(x - d)) return x - d;
  }
  // Happens when one of the upper bytes is the obstacle. All doubles from 3.25 up to 3.375 have
  // 0x0A as their second-highest byte, so 3.30 has no clean neighbour within 4e-7, while 3.25 has
  // one just below it.
  return std::nullopt;
}

// Below half the last digit of "%f", so that neither the readers' rounding nor a
// six-decimal export of the raw number shows the move.
constexpr double kValueRoomMm = 4e-7;
constexpr double kStationRoomKm = 4e-7;
constexpr double kWidthRoomM = 4e-7;

double ValueMm(int hundredths) { return hundredths / 100.0; }
// 10000 decimetres make a kilometre: 12345 becomes 1.2345.
double StationKm(long long dm) { return static_cast<double>(dm) / 10000.0; }
double WidthM(int cm) { return cm / 100.0; }

// --- the points ------------------------------------------------------------------------

struct Point {
  long long stationDm = 0;
  int value = 0;  // 0.01 mm
  int widthCm = 0;
  int speed = 0;                  // 0.1 km/h
  int limit = 0;                  // 0.1 mm
  int comment = -1;               // index into kComments; -1 none
  bool separatorComment = false;  // IMEXPORT001: "Riss" separator "quer"
  bool ownLine = false;
};

// A hundredth ending in 5 would be a tie when rounded to 0.1 mm; move it away from zero.
int AvoidTie(int h) {
  // Both signs are tested because % keeps the sign of the dividend: 125 becomes 126 and -125
  // becomes -126.
  if (h % 10 == 5 || h % 10 == -5) h += h > 0 ? 1 : -1;
  return h;
}

// Produces the points one after the other, each from the state left by the one before, so it can
// only run forward and a second pass needs a new object. It keeps a reference to the options,
// which must outlive it. The value, width, speed and comment of a point draw from one shared
// stream in that order.
class PointSource {
 public:
  explicit PointSource(const SampleOptions& o)
      : o_(o),
        r_(PointRandom(o.seed)),
        strict_(o.layout == Layout::PM01BS02 && o.cleanDoubles && !o.lfInsideDouble),
        textWidths_(o.layout != Layout::PM01BS02) {
    gap_ = PointsFor(r_.Range(40, 250));
    commentGap_ = PointsFor(r_.Range(30, 300));
    speed_ = static_cast<int>(r_.Range(40, 60));
    // Seeds divisible by three get a limit of 6.0 mm, the others 4.0 mm; it holds for the whole
    // file.
    limit_ = o.seed % 3 == 0 ? 60 : 40;
    StartWidthRun(true);
  }

  // False at the end. Skips the points that a clean PM01BS02 cannot hold.
  bool Next(Point& p) {
    while (index_ < o_.points) {
      const long long i = index_++;
      // Callers reuse one Point, so a comment or flag of the previous point has to be cleared
      // first.
      p = Point{};
      p.value = NextValue();
      p.widthCm = NextWidth();
      p.speed = NextSpeed();
      p.limit = limit_;
      NextComment(p);
      // Both directions cover the same stations. With 3 points, a step of 2 and a start of 100,
      // ascending gives 100, 102, 104 and descending 104, 102, 100.
      p.stationDm = o_.descending ? o_.startStationDm + (o_.points - 1 - i) * o_.stepDm
                                  : o_.startStationDm + i * o_.stepDm;
      if (strict_) {
        // The station cannot be moved without leaving the grid, so the point is left out, and a
        // strict file may hold fewer points than asked for. Its draws are already made, so the
        // points after it are not affected.
        if (!CleanNear(StationKm(p.stationDm), kStationRoomKm)) continue;
        // Walks towards zero in hundredths until a clean double is near, stepping over endings in
        // 5. 330 passes 329 to 326, skips 325 and ends at 324. No random number is drawn, so the
        // stream stays in step.
        while (!CleanNear(ValueMm(p.value), kValueRoomMm)) {
          p.value += p.value > 0 ? -1 : 1;
          if (p.value % 10 == 5 || p.value % 10 == -5) p.value += p.value > 0 ? -1 : 1;
        }
      }
      return true;
    }
    return false;
  }

 private:
  enum class Event { None, Peak, TroughShort, Plateau, TroughLong };

  // A length in decimetres as a number of points, at least one.
  long long PointsFor(long long dm) const { return std::max(1LL, dm / o_.stepDm); }

  int NextValue() {
    // Base noise: a damped random walk of about ±1 mm, in hundredths.
    base_ = base_ * 92 / 100 + static_cast<int>(r_.Range(-25, 25));
    base_ = std::clamp(base_, -100, 100);
    int h = base_;
    // The gap counts down only between events; while one runs, the test stops at its first half.
    if (event_ == Event::None && --gap_ <= 0) StartEvent();
    if (event_ != Event::None) {
      // 4t(1-t) at t = (pos + 0.5) / len, in thousandths: a smooth hump.
      const long long len = eventLen_, pos = eventPos_;
      // Taking the middle of each point keeps the hump off zero at both ends. Four points give
      // 437, 937, 937 and 437, and an event of a single point gets the full 1000.
      const long long hump = 1000 * (2 * pos + 1) * (2 * len - 2 * pos - 1) / (len * len);
      switch (event_) {
        case Event::Peak:
          h = base_ / 2 + static_cast<int>(amplitude_ * hump / 1000);
          break;
        case Event::Plateau:
          // A plateau repeats one value exactly, without the noise of the walk.
          h = held_;
          break;
        case Event::TroughShort:
        case Event::TroughLong:
          // Flat-bottomed: steep flanks, then the full depth.
          h = base_ / 5 - static_cast<int>(amplitude_ * std::min(1000LL, 3 * hump) / 1000);
          break;
        case Event::None:
          break;
      }
      // The position moves on after its value is computed, so an event covers exactly eventLen_
      // points before the next gap is drawn.
      if (++eventPos_ >= eventLen_) {
        event_ = Event::None;
        gap_ = PointsFor(r_.Range(60, 600));
      }
    }
    return AvoidTie(h);
  }

  void StartEvent() {
    static constexpr Event kCycle[] = {Event::Peak,    Event::TroughShort, Event::Peak,
                                       Event::Plateau, Event::Peak,        Event::TroughLong};
    // Runs through the table in turn instead of drawing the kind, so a long enough file has all of
    // them, and every second event is a peak.
    event_ = kCycle[cycle_++ % std::size(kCycle)];
    eventPos_ = 0;
    switch (event_) {
      case Event::Peak: {
        eventLen_ = PointsFor(r_.Range(3, 30));
        const auto roll = r_.Range(0, 19);
        // Ten rolls in twenty give peaks of 3.5 to 6 mm, seven give 6 to 9 mm and three give 9 to
        // 12 mm, so usual limits are both kept and exceeded.
        amplitude_ = roll < 10   ? r_.Range(350, 600)
                     : roll < 17 ? r_.Range(600, 900)
                                 : r_.Range(900, 1200);
        break;
      }
      case Event::Plateau:
        eventLen_ = PointsFor(r_.Range(10, 80));
        // The level is fixed here, relative to the noise at the start; it is moved off a tie once,
        // for the whole plateau.
        held_ = AvoidTie(base_ + static_cast<int>(r_.Range(-150, 250)));
        break;
      case Event::TroughShort:  // shorter than 6 m
        eventLen_ = PointsFor(r_.Range(15, 55));
        amplitude_ = r_.Range(150, 500);
        break;
      case Event::TroughLong:  // longer than 6 m
        eventLen_ = PointsFor(r_.Range(65, 200));
        amplitude_ = r_.Range(150, 450);
        break;
      case Event::None:
        break;
    }
  }

  void StartWidthRun(bool first) {
    static constexpr int kPlain[] = {300, 350, 375};
    static constexpr int kText[] = {300, 325, 350, 375};
    // A run lasts 30 to 200 m, converted into points by the step.
    widthLeft_ = PointsFor(r_.Range(300, 2000));
    if (o_.layout == Layout::PM01BS02 && o_.lfInsideDouble) {
      // Every other run at 3.25 m, and the first one short, so even a small file
      // gets some.
      width_ = (widthRun_++ % 2 == 1) ? 325 : Pick(r_, kPlain);
      // A quarter of the points at most: with 40 points the 3.25 m run starts by the eleventh. The
      // upper bound is at least 1 because PointsFor never returns less, which std::clamp needs.
      if (first) widthLeft_ = std::clamp(o_.points / 4, 1LL, widthLeft_);
    } else {
      int w = textWidths_ ? Pick(r_, kText) : Pick(r_, kPlain);
      // Draws once more if the width would not change; the second draw stands, even if it is the
      // same again.
      if (!first && w == width_) w = textWidths_ ? Pick(r_, kText) : Pick(r_, kPlain);
      width_ = w;
    }
  }

  int NextWidth() {
    if (widthLeft_-- <= 0) StartWidthRun(false);
    return width_;
  }

  int NextSpeed() {
    // About one point in eight changes the speed, by at most 0.2 km/h, within 3 to 8 km/h.
    if (r_.Range(0, 7) == 0)
      speed_ = std::clamp(speed_ + static_cast<int>(r_.Range(-2, 2)), 30, 80);
    return speed_;
  }

  void NextComment(Point& p) {
    if (--commentGap_ > 0) return;
    commentGap_ = PointsFor(r_.Range(80, 800));
    p.comment = static_cast<int>(r_.Range(0, std::size(kComments) - 1));
    // The layout is tested first, so other layouts do not draw here. The same seed can therefore
    // give different points in different layouts from the first comment on.
    if (o_.layout == Layout::IMEXPORT001 && r_.Chance(25)) p.separatorComment = true;
    if (o_.layout == Layout::DatumColumns && r_.Chance(35)) p.ownLine = true;
  }

  const SampleOptions& o_;
  Random r_;
  // True when the doubles in the file must be free of line-end bytes. The widths then come from
  // the table without 3.25 m, whose second-highest byte is 0x0A.
  bool strict_;
  bool textWidths_;
  long long index_ = 0;
  int base_ = 0;
  Event event_ = Event::None;
  long long eventLen_ = 1, eventPos_ = 0, gap_ = 0, amplitude_ = 0;
  int held_ = 0;
  unsigned cycle_ = 0;
  int width_ = 0;
  long long widthLeft_ = 0;
  unsigned widthRun_ = 0;
  int speed_ = 50;
  int limit_ = 40;
  long long commentGap_ = 0;
};

// --- the further layouts ----------------------------------------------------------------

bool IsListLayout(Layout layout) { return layout >= Layout::StrasseList; }

// The file limit of the Grenzwert and Planograph lists and the printout. Whole and half
// millimetres only: the readers truncate x × 10, which is exact for them.
int ListLimitTenths(unsigned seed) { return seed % 3 == 0 ? 60 : seed % 3 == 1 ? 40 : 35; }

// Rounds half away from zero. Integer division cuts towards zero, so the offset has to carry the
// sign: 236 gives 24 and -236 gives -24.
int Tenths(int hundredths) { return (hundredths + (hundredths < 0 ? -5 : 5)) / 10; }

constexpr std::string_view kWhite = " \t\r\n";

std::string Trim(std::string_view s) {
  const auto b = s.find_first_not_of(kWhite);
  // A text of nothing but white space gives an empty string.
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(kWhite) - b + 1));
}

// What the readers' comment setter does to UTF-8 umlauts: the seven two-byte forms
// become their Windows-1252 letters.
std::string RepairUmlauts(std::string s) {
  static constexpr std::pair<std::string_view, char> kPairs[] = {
      {"\xC3\xA4", '\xE4'}, {"\xC3\xB6", '\xF6'}, {"\xC3\xBC", '\xFC'}, {"\xC3\x9F", '\xDF'},
      {"\xC3\x84", '\xC4'}, {"\xC3\x96", '\xD6'}, {"\xC3\x9C", '\xDC'}};
  for (const auto& [from, to] : kPairs) {
    // The letter put in is a single byte, so the search goes on one place further.
    for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + 1))
      s.replace(at, from.size(), 1, to);
  }
  return s;
}

// One line of a further layout, with the choices that the writer and GeneratePoints
// both need.
struct ListLine {
  enum class Kind { Point, Text };
  // A Text line uses only comment; its point keeps the default values.
  Kind kind = Kind::Point;
  Point p;
  std::string comment;     // the bytes written
  bool marked = false;     // position and dated lists: marker "1"; printout: a "*"
  int star = 0;            // printout: 1 right after the value, 2 after the station
  int numbers = 2;         // Grenzwert list: numbers on the line
  int lineLimit = -1;      // Grenzwert list: fourth number in 0.1 mm; -1 writes "-1"
  int comma = 0;           // Grenzwert list: decimal comma in 1 the value, 2 the station
  bool tab = false;        // "Strasse:" list: a tab between the numbers
  bool pageBreak = false;  // printout: a form feed opens the line, as at a new page
};

// Turns points into lines of the further layouts. One point can yield several lines, for example
// repeats of its station or a text after it, so a refill fills queue_ and Next hands it out from
// head_ on. Its own choices come from a second stream, so they do not disturb the points of the
// inner source.
class ListSource {
 public:
  // The four starting values are set for all layouts, needed or not. The cycle of the Grenzwert
  // list begins one past seed % 4, since modeLeft_ is 0 and the first line already moves on.
  explicit ListSource(const SampleOptions& o) : o_(o), src_(o), r_(ListRandom(o.seed)) {
    mode_ = static_cast<int>(o.seed % 4);
    commaGap_ = r_.Range(10, 120);
    runGap_ = r_.Range(20, 300);
    markGap_ = r_.Range(100, 1500);
  }

  bool Next(ListLine& l) {
    while (head_ == queue_.size()) {
      // Only done once all lines are handed out; head_ has to go back together with the queue.
      queue_.clear();
      head_ = 0;
      if (!Refill()) return false;
    }
    l = std::move(queue_[head_++]);
    return true;
  }

 private:
  bool Refill() {
    Point p;
    if (!src_.Next(p)) {
      if (tailDone_) return false;
      // Set before Tail runs, so the closing lines come once and the next refill reports the end.
      tailDone_ = true;
      Tail();
      return !queue_.empty();
    }
    const long long index = index_++;
    // This reference holds only until the queue grows again, so whatever the line needs must be
    // written before another line is added.
    ListLine& l = queue_.emplace_back();
    l.p = p;
    switch (o_.layout) {
      case Layout::StrasseList:
        l.tab = r_.Chance(25);
        break;
      case Layout::GrenzwertList:
        Grenzwert(l);
        break;
      case Layout::PositionList:
      case Layout::DatedList:
        Marker(l);
        break;
      case Layout::Printout:
        Printout(l, index);
        break;
      default:
        break;
    }
    return true;
  }

  void Grenzwert(ListLine& l) {
    // Runs of lines alike: two numbers, three, four with a limit of their own, four
    // with -1. Cycled, so that every drive of some length has all four.
    if (modeLeft_-- <= 0) {
      mode_ = (mode_ + 1) % 4;
      modeLeft_ = std::max(1LL, r_.Range(50, 1500) / o_.stepDm);
      static constexpr int kLimits[] = {25, 40, 60};
      modeLimit_ = Pick(r_, kLimits);
    }
    // Mode 0 writes two numbers, 1 writes three, 2 four with a limit of the run's own, and 3 four
    // with -1 in the last place.
    l.numbers = mode_ == 0 ? 2 : mode_ == 1 ? 3 : 4;
    l.lineLimit = mode_ == 2 ? modeLimit_ : -1;
    if (o_.commaLines && --commaGap_ <= 0) {
      // In six of ten cases the comma is in the value, otherwise in the station. ListPoints treats
      // the two differently, so the choice has to be carried in the line.
      l.comma = r_.Chance(60) ? 1 : 2;
      commaGap_ = r_.Range(10, 120);
    }
  }

  void Marker(ListLine& l) {
    if (l.p.comment >= 0) {
      // Three comments in ten are swapped for one with a comma, which ListPoints then expects as a
      // point.
      l.comment = r_.Chance(30) ? Pick(r_, kCommaComments) : kComments[l.p.comment];
      // One text in ten goes without its marker, so text and marker are seen to be independent.
      l.marked = r_.Chance(90);
    } else if (--markGap_ <= 0) {  // a marker without a text
      l.marked = true;
      markGap_ = r_.Range(100, 1500);
    }
  }

  void Printout(ListLine& l, long long index) {
    if (l.p.comment >= 0) {
      l.comment = kComments[l.p.comment];
      const auto roll = r_.Range(0, 9);
      // Half of the texts have the star after the value, four in ten after the station, and one in
      // ten has none.
      l.star = roll < 5 ? 1 : roll < 9 ? 2 : 0;  // now and then a text without a marker
    } else if (--markGap_ <= 0) {
      l.star = 1;
      markGap_ = r_.Range(100, 1500);
    }
    l.marked = l.star != 0;
    // Counts measured points, not printed lines: the 60th, the 120th and so on open a page,
    // whatever repeats or texts came between.
    l.pageBreak = index % 60 == 59;
    const Point p = l.p;  // l dies with the next emplace_back
    if (o_.equalRuns && --runGap_ <= 0) {
      runGap_ = r_.Range(20, 300);
      // Adds one to three lines at the same station, directly after the point, because the merge
      // only looks at neighbours. They differ from its value by up to 1.5 mm, so either side can
      // be the larger.
      for (auto n = r_.Range(1, 3); n > 0; --n) {
        ListLine& e = queue_.emplace_back();
        e.p = p;
        // The repeat was copied from the point, whose comment must not be printed twice; a repeat
        // gets a text only from the draw below.
        e.p.comment = -1;
        e.p.value =
            AvoidTie(std::clamp(p.value + static_cast<int>(r_.Range(-150, 150)), -1500, 1500));
        if (r_.Chance(35)) {
          e.comment = Pick(r_, kPlainComments);
          e.star = r_.Chance(50) ? 1 : 2;
          e.marked = true;
        }
      }
    }
    // From ten points on, the two texts fall after different points: with 10 they follow the ones
    // at index 3 and 6.
    if (o_.textLine && o_.points >= 10) {
      if (index == o_.points / 3)
        AddText(
            "* Handmarke Pr\xFC"
            "fer");
      if (index == 2 * o_.points / 3) AddText("Messunterbrechung Baustelle");
    }
  }

  void Tail() {
    if (o_.layout != Layout::Printout) return;
    // Only the value is set, so this line stands at station 0. A closing text also counts as
    // station 0, so the two merge and MergeLikeThePrintoutReader drops the result as the last
    // point.
    if (o_.zeroLast) {
      ListLine& l = queue_.emplace_back();
      l.p.value = 120;
    }
    if (o_.textLine) AddText("Ende der Messung");
  }

  void AddText(std::string_view text) {
    ListLine& l = queue_.emplace_back();
    l.kind = ListLine::Kind::Text;
    l.comment = text;
  }

  const SampleOptions& o_;
  PointSource src_;
  Random r_;
  std::vector<ListLine> queue_;
  std::size_t head_ = 0;
  long long index_ = 0;
  bool tailDone_ = false;
  int mode_ = 0;
  long long modeLeft_ = 0;
  int modeLimit_ = 40;
  long long commaGap_ = 0, runGap_ = 0, markGap_ = 0;
};

// --- writers ---------------------------------------------------------------------------

std::string RealSeparator(const SampleOptions& o) {
  // A tab is given as the word TABULATOR in the options; the file's first line spells it that way
  // too, while the records hold the real character.
  return o.separator == "TABULATOR" ? std::string("\t") : o.separator;
}

// An explicit choice wins. Otherwise all layouts but IMEXPORT001 use a comma; that one avoids the
// sign found in its separator, and if neither is there an odd seed gives a comma and an even one a
// point.
char DecimalFor(const SampleOptions& o) {
  if (o.decimalMark == DecimalMark::Comma) return ',';
  if (o.decimalMark == DecimalMark::Point) return '.';
  if (o.layout != Layout::IMEXPORT001) return ',';
  const std::string sep = RealSeparator(o);
  if (sep.find(',') != std::string::npos) return '.';
  if (sep.find('.') != std::string::npos) return ',';
  return o.seed % 2 == 1 ? ',' : '.';
}

// Called first by the functions that generate or count something, since the classes above rely on
// these conditions without testing them again.
void Validate(const SampleOptions& o) {
  if (o.points < 0) throw std::invalid_argument("points must not be negative");
  // The step is a divisor when lengths are turned into points, so zero must not get through.
  if (o.stepDm < 1) throw std::invalid_argument("step must be at least 1 dm");
  if (o.crOnly && o.lfOnly) throw std::invalid_argument("lines end with LF or with CR, not both");
  if (o.crOnly && (o.layout == Layout::PM01BS02 || o.layout == Layout::IMEXPORT001))
    throw std::invalid_argument("PM01BS02 and IMEXPORT001 lines end with LF");
  if (o.layout != Layout::IMEXPORT001) return;
  const std::string sep = RealSeparator(o);
  if (sep.empty()) throw std::invalid_argument("the separator is empty");
  // A digit or sign in the separator would run together with the numbers beside it, and a line end
  // would split the record.
  for (const char c : sep) {
    if (c == '\r' || c == '\n' || c == '-' || c == '+' || c == '\xBF' || (c >= '0' && c <= '9'))
      throw std::invalid_argument(
          "the separator must not hold a line end, a digit, a sign or 0xBF");
  }
  // Can still clash when the mark was chosen explicitly, or when the separator holds both a comma
  // and a point.
  const char mark = DecimalFor(o);
  if (sep.find(mark) != std::string::npos)
    throw std::invalid_argument("the separator holds the decimal mark");
}

// Builds one file in out_: the lines of HeaderLines, then the records of the layout. It keeps a
// reference to the options, which must outlive it.
class Writer {
 public:
  explicit Writer(const SampleOptions& o)
      : o_(o),
        h_(MakeHeader(o.seed)),
        eol_(o.crOnly   ? "\r"
             : o.lfOnly ? "\n"
                        : "\r\n"),
        mark_(DecimalFor(o)) {}

  std::string Run() {
    // Bytes per point run from about 25 (PM01BS01) to 55 (PM01BS02 with comments).
    out_.reserve(static_cast<std::size_t>(1024 + o_.points * 56));
    switch (o_.layout) {
      case Layout::PM01BS02:
        Pm01bs02();
        break;
      case Layout::IMEXPORT001:
        Imexport();
        break;
      case Layout::PM01BS01:
        Pm01bs01();
        break;
      case Layout::DatumColumns:
        Datum();
        break;
      case Layout::StrasseList:
        Strasse();
        break;
      case Layout::GrenzwertList:
        Grenzwert();
        break;
      case Layout::PositionList:
        Position();
        break;
      case Layout::DatedList:
        Dated();
        break;
      case Layout::PlanographList:
        Planograph();
        break;
      case Layout::Printout:
        o_.multiTrack ? MultiTrack() : Printout();
        break;
    }
    // Moves the buffer out, so a Writer is good for one Run.
    return std::move(out_);
  }

  // Returns the lines without their ends and writes nothing, which lets HeaderLineCount use it as
  // well.
  std::vector<std::string> HeaderLines() {
    std::vector<std::string> lines;
    switch (o_.layout) {
      case Layout::PM01BS02:
      case Layout::IMEXPORT001: {
        std::string first;
        if (o_.layout == Layout::PM01BS02) {
          first = "PM01BS02 Planograph Messdaten V2.3";
        } else {
          const std::string sep = RealSeparator(o_);
          first = "IMEXPORT001 FELDTRENNER=" + (sep == "\t" ? std::string("TABULATOR") : sep);
        }
        lines.push_back(first);
        lines.push_back("Zeitstempel|" + DateText() + " " + TimeText(true));
        lines.push_back("Dienststelle|" + std::string(h_.office));
        lines.push_back("Abteilung|" + std::string(h_.department));
        lines.push_back("Pruefer|" + std::string(h_.examiner));
        lines.push_back("Str.-Typ|" + std::string(h_.roadType));
        lines.push_back("Str.-Nr.|" + std::to_string(h_.roadNumber));
        if (h_.extraPair) lines.push_back("Messgeraet|Planograph PG 4, Nr. 117");
        // Closes the header; the same line closes the records unless missingClosingSeparator
        // leaves it out.
        lines.push_back("***");
        break;
      }
      case Layout::PM01BS01:
        lines.push_back("PM01BS01 Planograph Messdatei");
        lines.push_back(DateText() + " " + TimeText(false));
        lines.push_back("Dienststelle\t" + std::string(h_.office));
        lines.push_back("Abteilung\t" + std::string(h_.department));
        lines.push_back("Pruefer\t" + std::string(h_.examiner));
        lines.push_back("Str.-Typ\t" + std::string(h_.roadType));
        lines.push_back("Str.-Nr.\t" + std::to_string(h_.roadNumber));
        break;
      case Layout::DatumColumns: {
        // Without an explicit form, odd seeds write the date with "Zeit:" and even ones with the
        // semicolon.
        const bool zeit = o_.dateForm == DateForm::WithZeit ||
                          (o_.dateForm == DateForm::BySeed && o_.seed % 2 == 1);
        lines.push_back("Ebenheitsmessung Planograph");
        lines.push_back(zeit ? "Datum: " + DateText() + " Zeit: " + TimeText(true)
                             : "Datum:;" + DateText() + ", " + TimeText(true));
        lines.push_back(
            "Pr\xC3\xBC"
            "fer: " +
            std::string(h_.examinerUtf8));
        lines.push_back("Strasse: " + std::string(h_.roadType) + " " +
                        std::to_string(h_.roadNumber) + " " + std::string(h_.street));
        lines.push_back("Baumassnahme: " + std::string(h_.measure));
        std::string length =
            "Gesamtl\xE4"
            "nge: ";
        // The distance from the first to the last point, one step less than there are points; an
        // empty file gets 0 instead of a negative length.
        AppendFixed(length, o_.points > 0 ? (o_.points - 1) * o_.stepDm : 0, 1, mark_);
        lines.push_back(length + " m");
        lines.push_back(o_.descending ? "Richtung: fallend" : "Richtung: steigend");
        lines.push_back(std::string("Station;") +
                        (h_.utf8Height ? "H\xC3\xB6"
                                         "he"
                                       : "H\xF6"
                                         "he") +
                        ";Geschw;Breite;Grenze;Kommentar;x;y");
        lines.push_back("[m];[mm];[km/h];[m];[mm];;[m];[m]");
        break;
      }
      case Layout::StrasseList: {
        // The station of the first record, computed as in PointSource: for a descending file that
        // is the far end.
        const long long first =
            o_.startStationDm + (o_.descending && o_.points > 0 ? (o_.points - 1) * o_.stepDm : 0);
        std::string start = "Start-Km: ";
        AppendFixed(start, first, 4, ',');
        lines.push_back("Strasse: " + RoadText());
        lines.push_back(start);
        break;
      }
      case Layout::GrenzwertList: {
        std::string first = "Grenzwert ";
        AppendFixed(first, ListLimitTenths(o_.seed), 1, '.');
        lines.push_back(first);
        lines.push_back("Station[km] Wert[mm] v[km/h] Grenzwert[mm]");
        break;
      }
      case Layout::PositionList:
        // Lines 2 to 7 are the header; the column line is left out of it. None has four
        // or five fields, which would make it a record.
        lines.push_back(DateText() + " " + TimeText(true));
        lines.push_back("Strasse: " + RoadText());
        lines.push_back("Messung " + std::to_string(1 + o_.seed % 9));
        lines.push_back("Messgeraet: Planograph PG 4, Nr. 117");
        lines.push_back("Pruefer: " + std::string(h_.examiner));
        lines.push_back("Dienststelle: " + std::string(h_.office));
        lines.push_back("Position;Abweichung;Breite");
        break;
      case Layout::DatedList:
        // The empty line vanishes when the file is split, so lines 2 to 6 of the reader
        // are the four header lines and the column line.
        lines.push_back(DateText() + " " + TimeText(true));
        lines.push_back("Strasse: " + RoadText());
        lines.push_back("Messung " + std::to_string(1 + o_.seed % 9) + ", Fahrstreifen rechts");
        lines.push_back("Pruefer: " + std::string(h_.examiner));
        lines.push_back("");
        lines.push_back("Station [m] / Wert [mm] / Marke / Bemerkung");
        break;
      case Layout::PlanographList:
        lines.push_back(
            "PLANOGRAPH: Me\xDF"
            "datens\xE4"
            "tze;");
        lines.push_back("Messdatum:;" + DateText() + ";" + TimeText(true) + ";");
        lines.push_back("Strasse:;" + RoadText() + ";");
        lines.push_back(
            "Pr\xFC"
            "fer:;" +
            std::string(h_.examiner) + ";");
        // The limit stands either here or after the records, where Planograph() writes it; the
        // file has it once.
        if (!o_.limitAfterRecords) lines.push_back(PlanographLimitLine());
        lines.push_back("Station [km];Wert [mm];");
        break;
      case Layout::Printout:
        PrintoutHeader(lines);
        break;
    }
    return lines;
  }

 private:
  std::string DateText() const {
    std::string s;
    Append2(s, h_.day);
    s += '.';
    Append2(s, h_.month);
    s += '.';
    AppendInt(s, h_.year);
    return s;
  }

  std::string TimeText(bool seconds) const {
    std::string s;
    Append2(s, h_.hour);
    s += ':';
    Append2(s, h_.minute);
    if (seconds) {
      s += ':';
      Append2(s, h_.second);
    }
    return s;
  }

  std::string RoadText() const {
    return std::string(h_.roadType) + " " + std::to_string(h_.roadNumber) + " " +
           std::string(h_.street);
  }

  std::string PlanographLimitLine() const {
    std::string line = "Grenzwert [mm]:;";
    AppendFixed(line, ListLimitTenths(o_.seed), 1, ',');
    return line + ";";
  }

  // Labels at line starts, some indented, as the reader looks for them; the line after
  // "Messfahrt" has the date in characters 0-7 and the time in 19-23. Odd seeds leave
  // out the "vom" line, whose date would win over that one.
  void PrintoutHeader(std::vector<std::string>& lines) const {
    std::string shortDate;
    Append2(shortDate, h_.day);
    shortDate += '.';
    Append2(shortDate, h_.month);
    shortDate += '.';
    Append2(shortDate, h_.year % 100);
    const int limit = ListLimitTenths(o_.seed);
    std::string limitLine = "  Grenzwert:     ";
    // Cuts the limit to whole millimetres, so 35 is printed as 3. FileLimitTenthsMm reports 0 for
    // this form.
    if (o_.singleDigitLimit) {
      AppendInt(limitLine, limit / 10);
    } else {
      AppendFixed(limitLine, limit, 1, ',');
    }
    lines.push_back("        PLANOGRAPH PG 4   -   Messprotokoll");
    lines.push_back("");
    lines.push_back("  MESSUNG NR. " + std::to_string(1 + o_.seed % 97));
    lines.push_back("  Messfahrt");
    // The columns matter: 8 characters of date, 3 blanks and 8 for "Uhrzeit " put the time at
    // character 19.
    lines.push_back(shortDate + "   Uhrzeit " + TimeText(false) + " Uhr");
    if (o_.seed % 2 == 0) lines.push_back("  vom " + DateText());
    lines.push_back("Dienststelle   " + std::string(h_.office));
    lines.push_back("Abteilung      " + std::string(h_.department));
    lines.push_back("  Pruefer      " + std::string(h_.examiner));
    lines.push_back("  Str.-Typ     " + std::string(h_.roadType));
    lines.push_back("  Str.-Nr.     " + std::to_string(h_.roadNumber));
    lines.push_back(limitLine + " mm");
    lines.push_back("");
    if (o_.multiTrack) {
      lines.push_back("          Sp1   Sp2    Sp3   Station");
    } else {
      lines.push_back("  Wert [0,1 mm]  Station [dm]  Bemerkung");
      lines.push_back("        -10   0  +10  +20  +30");
    }
  }

  void WriteHeader() {
    for (const auto& line : HeaderLines()) {
      out_ += line;
      out_ += eol_;
    }
  }

  void AppendComment(const Point& p, std::string_view separator) {
    // The joined comment goes before the table one, whose index is set as well. An index of -1
    // writes nothing.
    if (p.separatorComment) {
      out_ += kSeparatorComment[0];
      out_ += separator;
      out_ += kSeparatorComment[1];
    } else if (p.comment >= 0) {
      out_ += kComments[p.comment];
    }
  }

  void AppendDouble(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    // Lowest byte first, by shifting, so the file does not depend on the byte order of the
    // machine.
    for (int i = 0; i < 8; ++i) out_ += static_cast<char>((bits >> (8 * i)) & 0xFF);
  }

  void Pm01bs02() {
    WriteHeader();
    PointSource src(o_);
    Point p;
    // Must stay the same condition as strict_ in PointSource. Only then has the source left out
    // what has no clean double, and the optionals below can be dereferenced.
    const bool strict = o_.cleanDoubles && !o_.lfInsideDouble;
    while (src.Next(p)) {
      double value = ValueMm(p.value), station = StationKm(p.stationDm), width = WidthM(p.widthCm);
      if (strict) {  // PointSource has already made sure that these exist
        value = *CleanNear(value, kValueRoomMm);
        station = *CleanNear(station, kStationRoomKm);
        width = *CleanNear(width, kWidthRoomM);
      }
      // A record is five doubles, 40 bytes, of which the second and fifth are zero, then the
      // comment and the line end.
      AppendDouble(value);
      AppendDouble(0.0);
      AppendDouble(station);
      AppendDouble(width);
      AppendDouble(0.0);
      AppendComment(p, {});
      out_ += eol_;
    }
    if (!o_.missingClosingSeparator) (out_ += "***") += eol_;
  }

  void Imexport() {
    WriteHeader();
    const std::string sep = RealSeparator(o_);
    PointSource src(o_);
    Point p;
    while (src.Next(p)) {
      // Six decimals, as the program's own export writes them.
      AppendFixed(out_, p.value * 10000LL, 6, mark_);
      out_ += sep;
      // Decimetres times 100 are millionths of a kilometre: 12345 becomes 1234500 and is written
      // as 1.234500. The value and the width go from hundredths to millionths by the factor 10000
      // in the same way.
      AppendFixed(out_, p.stationDm * 100, 6, mark_);
      out_ += sep;
      AppendFixed(out_, p.widthCm * 10000LL, 6, mark_);
      out_ += sep;
      // The separator before it is written even without a comment, so the number of fields does
      // not depend on it.
      AppendComment(p, sep);
      out_ += eol_;
    }
    if (!o_.missingClosingSeparator) (out_ += "***") += eol_;
  }

  void Pm01bs01() {
    WriteHeader();
    PointSource src(o_);
    Point p;
    long long n = 0;
    while (src.Next(p)) {
      AppendFixed(out_, p.value, 2, mark_);
      out_ += "\t0\t0\t0\t";
      AppendFixed(out_, p.stationDm, 4, mark_);
      out_ += '\t';
      AppendFixed(out_, p.widthCm, 2, mark_);
      if (p.comment >= 0) {
        out_ += '\t';
        AppendComment(p, {});
      }
      if (++n % 7 == 3) out_ += "\t\t";  // some lines carry trailing tabs
      out_ += eol_;
    }
  }

  void Datum() {
    WriteHeader();
    // Gauss-Krüger-like coordinates in centimetres along a straight course: 6 cm east and
    // 8 cm north per decimetre of station.
    const long long x0 = 446812345, y0 = 533456789;
    PointSource src(o_);
    Point p;
    std::string station;
    while (src.Next(p)) {
      station.clear();
      AppendFixed(station, p.stationDm, 1, mark_);
      out_ += station;
      out_ += ';';
      AppendFixed(out_, p.value, 2, mark_);
      out_ += ';';
      AppendFixed(out_, p.speed, 1, mark_);
      out_ += ';';
      AppendFixed(out_, p.widthCm, 2, mark_);
      out_ += ';';
      AppendFixed(out_, p.limit, 1, mark_);
      out_ += ';';
      // With ownLine the field stays empty here and the text follows on the next line; the number
      // of fields is the same either way.
      if (!p.ownLine) AppendComment(p, {});
      out_ += ';';
      // Station 1000 adds 6000 cm to the east value, which turns 4468123,45 into 4468183,45.
      AppendFixed(out_, x0 + 6 * p.stationDm, 2, mark_);
      out_ += ';';
      AppendFixed(out_, y0 + 8 * p.stationDm, 2, mark_);
      out_ += eol_;
      if (p.ownLine) {
        // The continuation line: same station, the text in field 1.
        out_ += station;
        out_ += ';';
        AppendComment(p, {});
        out_ += eol_;
      }
    }
  }

  // From here on the records have their decimal sign fixed by the layout, and the decimalMark
  // option has no effect on them.
  void Strasse() {
    WriteHeader();
    ListSource src(o_);
    ListLine l;
    while (src.Next(l)) {
      AppendFixed(out_, l.p.stationDm, 4, ',');
      out_ += l.tab ? '\t' : ' ';
      AppendFixed(out_, l.p.value, 2, ',');
      out_ += eol_;
    }
  }

  void Grenzwert() {
    WriteHeader();
    ListSource src(o_);
    ListLine l;
    while (src.Next(l)) {
      // At most one of the two numbers gets the comma, and the rest of the line keeps its points.
      AppendFixed(out_, l.p.stationDm, 4, l.comma == 2 ? ',' : '.');
      out_ += ' ';
      AppendFixed(out_, l.p.value, 2, l.comma == 1 ? ',' : '.');
      if (l.numbers >= 3) {
        out_ += ' ';
        AppendFixed(out_, l.p.speed, 1, '.');
      }
      if (l.numbers == 4) {
        out_ += ' ';
        // The -1 is written literally, since AppendFixed would read it as tenths and give -0.1.
        if (l.lineLimit >= 0) {
          AppendFixed(out_, l.lineLimit, 1, '.');
        } else {
          out_ += "-1";
        }
      }
      out_ += eol_;
    }
  }

  void Position() { MarkedList(true); }
  void Dated() { MarkedList(false); }

  // "station m;value mm;[width m;]marker;comment"; the comment field is written even
  // when empty, so that every record has its fixed number of fields.
  void MarkedList(bool width) {
    WriteHeader();
    ListSource src(o_);
    ListLine l;
    while (src.Next(l)) {
      AppendFixed(out_, l.p.stationDm, 1, ',');
      out_ += ';';
      AppendFixed(out_, l.p.value, 2, ',');
      out_ += ';';
      if (width) {
        AppendFixed(out_, l.p.widthCm, 2, ',');
        out_ += ';';
      }
      out_ += l.marked ? '1' : '0';
      out_ += ';';
      out_ += l.comment;
      out_ += eol_;
    }
  }

  void Planograph() {
    WriteHeader();
    ListSource src(o_);
    ListLine l;
    while (src.Next(l)) {
      AppendFixed(out_, l.p.stationDm, 4, ',');
      out_ += ';';
      AppendFixed(out_, l.p.value, 2, ',');
      out_ += ';';
      out_ += eol_;
    }
    if (o_.limitAfterRecords) (out_ += PlanographLimitLine()) += eol_;
  }

  void Printout() {
    WriteHeader();
    ListSource src(o_);
    ListLine l;
    while (src.Next(l)) {
      // The form feed stands in front of the number on the same line, not on a line of its own.
      if (l.pageBreak) out_ += '\f';
      if (l.kind == ListLine::Kind::Text) {
        (out_ += l.comment) += eol_;
        continue;
      }
      // "  23*  1210  Schacht" or "   23   1210 * Riss"
      const int tenths = Tenths(l.p.value);
      // Four columns and the star take the same room as the five columns without it, so the
      // station stays in place.
      if (l.star == 1) {
        AppendPadded(out_, tenths, 4);
        out_ += '*';
      } else {
        AppendPadded(out_, tenths, 5);
      }
      AppendPadded(out_, l.p.stationDm, 7);
      if (l.star == 2) {
        out_ += " * ";
        out_ += l.comment;
      } else if (!l.comment.empty()) {
        out_ += "  ";
        out_ += l.comment;
      }
      out_ += eol_;
    }
  }

  // Three values a line, the tracks a little apart; the reader refuses the file, so
  // no quirks.
  void MultiTrack() {
    WriteHeader();
    PointSource src(o_);
    Point p;
    while (src.Next(p)) {
      const int t = Tenths(p.value);
      AppendPadded(out_, t, 13);
      // The side tracks follow the station, not the random stream: the second lies up to 0.3 mm
      // from the first and the third up to 0.2 mm.
      AppendPadded(out_, t + (p.stationDm % 7) - 3, 6);
      AppendPadded(out_, t - (p.stationDm % 5) + 2, 7);
      AppendPadded(out_, p.stationDm, 10);
      out_ += eol_;
    }
  }

  const SampleOptions& o_;
  Header h_;
  std::string_view eol_;
  char mark_;
  std::string out_;
};

// The ".PGC" rows, and into `kept` what a reader of them ends with.
std::vector<std::string> CompanionLines(const SampleOptions& o,
                                        std::map<long long, std::string>& kept) {
  if (o.layout != Layout::GrenzwertList)
    throw std::invalid_argument("only the Grenzwert list has a companion file");
  Random r = CompanionRandom(o.seed);
  std::vector<std::string> lines;
  lines.push_back("Kommentare zur Planograph-Messung");
  // Stands before the first "table" line, so it is not entered in kept: rows count only inside a
  // table.
  lines.push_back(
      "0.0000\t0.00\t0.0\t1\tau\xDF"
      "erhalb der Tabelle");
  lines.push_back("table");
  // The same options give the same points as in the main file, so these rows name stations that
  // the list really has.
  PointSource src(o);
  Point p;
  int rows = 0;
  long long firstKept = -1;
  while (src.Next(p)) {
    if (p.comment < 0) continue;
    // Comment files are Windows-1252 throughout, as the instrument's software writes them.
    const std::string text = RepairUmlauts(std::string(kComments[p.comment]));
    std::string station;
    AppendFixed(station, p.stationDm, 4, '.');
    std::string line = station + '\t';
    AppendFixed(line, p.value, 2, '.');
    line += '\t';
    AppendFixed(line, p.speed, 1, '.');
    line += "\t1\t";
    bool keep = true;
    // Of a hundred rolls, 70 give a plain row, 8 an extra tab, 7 blanks around the text, 7 a row
    // that is too short and 8 one with an empty text; the last two kinds are not kept.
    const auto roll = r.Range(0, 99);
    if (roll < 70) {
      line += text;
    } else if (roll < 78) {  // six fields; the last one still holds the text
      (line += '\t') += text;
    } else if (roll < 85) {  // blanks around the text, which the reader trims
      ((line += "  ") += text) += ' ';
    } else if (roll < 92) {  // fewer than five fields
      line = station + '\t' + text;
      keep = false;
    } else {  // an empty last field
      line += ' ';
      keep = false;
    }
    lines.push_back(std::move(line));
    if (keep) {
      kept[p.stationDm] = text;
      if (firstKept < 0) firstKept = p.stationDm;
    }
    // Counts rows whether kept or not. With fewer than three comments the file has a single table.
    if (++rows == 3) {  // a second table, and between the two a row that does not count
      lines.push_back("/table");
      lines.push_back(station + "\t0.00\t0.0\t1\tzwischen den Tabellen");
      lines.push_back("table");
    }
  }
  if (firstKept >= 0) {
    // Later rows for a station already given: a text replaces the earlier one, a short
    // row does not.
    std::string station;
    AppendFixed(station, firstKept, 4, '.');
    lines.push_back(station + "\t0.00\t0.0\t1\tSchacht nachgemessen");
    // The full row above replaces the first kept text, so the expected map has to change with it;
    // the short row after it leaves this entry alone.
    kept[firstKept] = "Schacht nachgemessen";
    lines.push_back(station + "\tkurz");
  }
  lines.push_back("/table");
  lines.push_back("Ende");
  return lines;
}

// The printout reader's merging of equal neighbouring stations and its dropping of a
// last point at station 0.
void MergeLikeThePrintoutReader(std::vector<SamplePoint>& points) {
  // Works in place: kept is the number of points accepted so far, and each new one is compared
  // with the last of these. Equal stations that are not neighbours stay apart.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (kept > 0 && points[kept - 1].stationDm == points[i].stationDm) {
      SamplePoint& into = points[kept - 1];
      // The larger signed value wins: 230, 310 and 180 at one station leave 310, and -50 wins over
      // -120.
      into.valueHundredthsMm = std::max(into.valueHundredthsMm, points[i].valueHundredthsMm);
      // Only a marked line can change the text, and the last such line wins. If its text is blank,
      // the earlier text goes and the flag stays as it was.
      if (points[i].marked) {
        into.comment = Trim(points[i].comment);
        if (!into.comment.empty()) {
          into.comment = RepairUmlauts(std::move(into.comment));
          into.marked = true;
        }
      }
    } else {
      // Skips moving an element onto itself, which could lose its text.
      if (kept != i) points[kept] = std::move(points[i]);
      ++kept;
    }
  }
  points.resize(kept);
  // Only one point is dropped, and only at the end; a text line in the middle remains as a point
  // at station 0.
  if (!points.empty() && points.back().stationDm == 0) points.pop_back();
}

// Repeats in integers what the readers make of the lines that Writer puts out for the same
// options. A new quirk in a writer needs its counterpart here.
std::vector<SamplePoint> ListPoints(const SampleOptions& o) {
  std::vector<SamplePoint> points;
  // The reader refuses a printout with several tracks, so no points are expected.
  if (o.layout == Layout::Printout && o.multiTrack) return points;
  std::map<long long, std::string> notes;
  // Called only for the notes it fills in; the lines themselves are not needed.
  if (o.layout == Layout::GrenzwertList && o.companion) CompanionLines(o, notes);
  const int fileLimit = ListLimitTenths(o.seed);
  ListSource src(o);
  ListLine l;
  while (src.Next(l)) {
    SamplePoint s;
    s.stationDm = l.p.stationDm;
    s.valueHundredthsMm = l.p.value;
    switch (o.layout) {
      case Layout::GrenzwertList: {
        // A comma in the station makes the line unusable, so no point is expected from it.
        if (l.comma == 2) continue;
        s.speedTenthsKmh = -10;
        s.limitTenthsMm = fileLimit;
        if (l.comma == 1) {
          // Reading stops at the comma, so 3,45 counts as 3: 345 becomes 300 and -45 becomes 0.
          // The speed and limit after it are not read either and keep the values set above.
          s.valueHundredthsMm = l.p.value / 100 * 100;
        } else {
          if (l.numbers >= 3) s.speedTenthsKmh = l.p.speed;
          if (l.numbers == 4 && l.lineLimit >= 0) s.limitTenthsMm = l.lineLimit;
        }
        const auto note = notes.find(s.stationDm);
        if (note != notes.end()) {
          s.comment = note->second;
          s.marked = true;
        }
        break;
      }
      case Layout::PositionList:
      case Layout::DatedList:
        if (o.layout == Layout::PositionList) s.widthCm = l.p.widthCm;
        s.comment = l.comment;
        std::replace(s.comment.begin(), s.comment.end(), ',', '.');
        s.marked = l.marked;
        break;
      case Layout::Printout:
        if (l.kind == ListLine::Kind::Text) {
          // A text line counts as a point at station 0 with value 0, its text as the comment.
          s.stationDm = 0;
          s.valueHundredthsMm = 0;
        } else {
          // The printout shows only tenths, so the expected value is rounded in the same way: 236
          // is printed as 24 and comes back as 240.
          s.valueHundredthsMm = Tenths(l.p.value) * 10;
          s.marked = l.marked;
        }
        s.comment = l.comment;
        break;
      default:
        break;
    }
    points.push_back(std::move(s));
  }
  // Has to come last, since it compares neighbours in the finished list.
  if (o.layout == Layout::Printout) MergeLikeThePrintoutReader(points);
  return points;
}

}  // namespace

std::string GenerateSample(const SampleOptions& options) {
  Validate(options);
  return Writer(options).Run();
}

std::vector<SamplePoint> GeneratePoints(const SampleOptions& options) {
  Validate(options);
  if (IsListLayout(options.layout)) return ListPoints(options);
  std::vector<SamplePoint> points;
  PointSource src(options);
  Point p;
  const std::string sep = RealSeparator(options);
  while (src.Next(p)) {
    SamplePoint s;
    s.stationDm = p.stationDm;
    s.valueHundredthsMm = p.value;
    s.widthCm = p.widthCm;
    s.speedTenthsKmh = p.speed;
    s.limitTenthsMm = p.limit;
    if (p.separatorComment)
      s.comment = std::string(kSeparatorComment[0]) + sep + std::string(kSeparatorComment[1]);
    else if (p.comment >= 0)
      s.comment = kComments[p.comment];
    s.commentOnOwnLine = p.ownLine;
    // In these layouts a mark is nothing separate; a point counts as marked when it has a comment.
    s.marked = !s.comment.empty() || p.ownLine;
    points.push_back(std::move(s));
  }
  return points;
}

std::string GenerateCompanion(const SampleOptions& options) {
  Validate(options);
  // Filled by CompanionLines but not used here; CompanionComments is the counterpart that keeps
  // the map and drops the lines.
  std::map<long long, std::string> kept;
  const std::string_view eol = options.crOnly ? "\r" : options.lfOnly ? "\n" : "\r\n";
  std::string out;
  for (const auto& line : CompanionLines(options, kept)) (out += line) += eol;
  return out;
}

// Gives the text expected for each station once all rows are read. As in GenerateCompanion, a
// layout other than the Grenzwert list makes CompanionLines throw.
std::map<long long, std::string> CompanionComments(const SampleOptions& options) {
  Validate(options);
  std::map<long long, std::string> kept;
  CompanionLines(options, kept);
  return kept;
}

// Returns 0 where the layout has no limit for the whole file, and also for the printout whose
// limit is cut to one digit.
int FileLimitTenthsMm(const SampleOptions& options) {
  switch (options.layout) {
    case Layout::GrenzwertList:
    case Layout::PlanographList:
      return ListLimitTenths(options.seed);
    case Layout::Printout:
      return options.singleDigitLimit ? 0 : ListLimitTenths(options.seed);
    default:
      return 0;
  }
}

// Counts column and empty lines too, so it is the number of lines before the first record.
long long HeaderLineCount(const SampleOptions& options) {
  Validate(options);
  return static_cast<long long>(Writer(options).HeaderLines().size());
}

std::optional<Layout> ParseLayout(std::string_view name) {
  std::string lower(name);
  // Lowers only A to Z by hand, so the result does not depend on the locale.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  // These names must match the ones in LayoutName, or a name printed there could not be read back.
  if (lower == "pm01bs02") return Layout::PM01BS02;
  if (lower == "imexport001") return Layout::IMEXPORT001;
  if (lower == "pm01bs01") return Layout::PM01BS01;
  if (lower == "datum") return Layout::DatumColumns;
  if (lower == "strasse") return Layout::StrasseList;
  if (lower == "grenzwert") return Layout::GrenzwertList;
  if (lower == "position") return Layout::PositionList;
  if (lower == "dated") return Layout::DatedList;
  if (lower == "planograph") return Layout::PlanographList;
  if (lower == "printout") return Layout::Printout;
  return std::nullopt;
}

std::string_view LayoutName(Layout layout) {
  switch (layout) {
    case Layout::PM01BS02:
      return "pm01bs02";
    case Layout::IMEXPORT001:
      return "imexport001";
    case Layout::PM01BS01:
      return "pm01bs01";
    case Layout::DatumColumns:
      return "datum";
    case Layout::StrasseList:
      return "strasse";
    case Layout::GrenzwertList:
      return "grenzwert";
    case Layout::PositionList:
      return "position";
    case Layout::DatedList:
      return "dated";
    case Layout::PlanographList:
      return "planograph";
    case Layout::Printout:
      return "printout";
  }
  // Reached only by a value that is none of the enumerators above.
  return "";
}

}  // namespace rilvex::samplegen
