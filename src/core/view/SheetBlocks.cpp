/*
 * Draws the text blocks around the strips of a printed sheet: letterhead, headline, header data,
 * enclosure label and imprint line. The block functions hold a SurfaceStateGuard while they change
 * font, colours and alignment. DrawFittedText holds none: it relies on the alignment and colours
 * its caller has set and leaves its own font selected. Y grows upward, so a lower row has a
 * smaller y.
 */
#include "view/SheetBlocks.h"

#include "evaluation/Abschnitte.h"
#include "measurement/HeaderItemReader.h"
#include "text/Cp1252.h"
#include "text/Numbers.h"
#include "text/StringUtil.h"

namespace rilvex {

namespace {

void BlackOnTransparent(DrawingSurface& surface) {
  surface.SetTextColour(kBlack);
  surface.SetBackgroundMode(BackgroundMode::Transparent);
}

using namespace literals;

// The smallest share of its height a text is shrunk to before it is cut: 70 % of the
// 3.5 mm of the header data is still 2.5 mm.
constexpr int kLegiblePercent = 70;
constexpr int kCellGap = 100;  // 1 mm between a text and the next column

// Labels and values in rows of 370 from the block's top; columns by their x. A text
// wider than its cell (up to the next column, `end`) is shrunk to fit, and below a
// legible size cut with an ellipsis, so that it never runs into its neighbour.
class HeaderRows {
 public:
  // The alignment is set once for all rows. It must stay left and top while the object is in use,
  // since Label and Value pass the upper left corner of each text.
  HeaderRows(DrawingSurface& surface, int top, int right)
      : surface_(surface), top_(top), right_(right) {
    surface_.SetTextAlign({HAlign::Left, VAlign::Top});
  }
  // Row 3 under a top of 10000 starts at 10000 - 3 * 370 = 8890. The width stops one gap before
  // the next column or the right limit, whichever comes first.
  void Label(int x, int row, std::string_view text, int end) {
    DrawFittedText(surface_, {"Arial", 350, 1, 400, false}, {x, top_ - row * 370}, text,
                   std::min(end, right_) - kCellGap - x);
  }
  void Value(int x, int row, std::string_view text, int end) {
    DrawFittedText(surface_, {"Courier New", 350, 1, 400, true}, {x, top_ - row * 370}, text,
                   std::min(end, right_) - kCellGap - x);
  }
  // The label's cell ends where the value begins, so a long label is shrunk or cut instead of
  // running into its value.
  void Pair(int x, int valueX, int end, int row, std::string_view label, std::string_view value) {
    Label(x, row, label, valueX);
    Value(valueX, row, value, end);
  }
  int Right() const { return right_; }

 private:
  DrawingSurface& surface_;
  int top_;
  int right_;
};

std::string ScaleText(int lengthScale) {
  std::string text = "1:";
  text += FormatInt(lengthScale);
  return text;
}

}  // namespace

// Tries full size, then a smaller font, then a cut. At height 350 and width 2400, a text 3000 wide
// gets height 280, above the floor of 245. One 6000 wide would need 140, so it is drawn at 245 and
// cut.
void DrawFittedText(DrawingSurface& surface, Font font, Point at, std::string_view text,
                    int width) {
  surface.SetFont(font);
  const int full = surface.TextExtent(text).width;
  // The test for an empty text matters when the width is negative: without it, an empty value
  // would be printed as a lone ellipsis.
  if (full <= width || text.empty()) {
    surface.TextOut(at, text);
    return;
  }
  const int legible = font.height * kLegiblePercent / 100;
  // No room at all counts as height 0, which leads to the cut below. The product is formed in 64
  // bits so that it cannot overflow int.
  const int fitting =
      width <= 0 ? 0 : static_cast<int>(static_cast<long long>(font.height) * width / full);
  font.height = std::max(fitting, legible);
  surface.SetFont(font);
  // Measured again because text width need not shrink exactly in step with the height. A text
  // still too wide falls through and is cut at this height.
  if (fitting >= legible && surface.TextExtent(text).width <= width) {
    surface.TextOut(at, text);
    return;
  }
  // The longest start that fits with the ellipsis.
  const std::string_view ellipsis = "\x85";
  // Binary search over the number of bytes kept. Rounding mid up makes lo advance when only two
  // candidates are left; rounding down would loop forever. Length 0 is never measured, so at least
  // the ellipsis is drawn. In code page 1252 each character is one byte, so a cut cannot split
  // one.
  std::size_t lo = 0;
  std::size_t hi = text.size();
  while (lo < hi) {
    const std::size_t mid = (lo + hi + 1) / 2;
    std::string cut(text.substr(0, mid));
    cut += ellipsis;
    if (surface.TextExtent(cut).width <= width)
      lo = mid;
    else
      hi = mid - 1;
  }
  std::string cut(text.substr(0, lo));
  cut += ellipsis;
  surface.TextOut(at, cut);
}

// Limits are held in tenths and lose a trailing ".0"; a section that is not evaluated shows as a
// dash. Limits 40 and 45 around such a section give "4;-;4.5". sectionCount may be null and counts
// the dashed sections too; without sections the list is empty.
std::string LimitValueList(const CBearbeitungsstand& state, int* sectionCount) {
  const std::vector<ABSCHNITT> sections = ParseSectionsForEvaluation(state);
  std::string list;
  for (const ABSCHNITT& s : sections) {
    if (s.evaluate)
      list += ReplaceAll(FormatDecimal(s.limit / 10.0, 1), ".0", "");
    else
      list += '-';
    list += ';';
  }
  if (!list.empty()) list.pop_back();
  if (sectionCount) *sectionCount = static_cast<int>(sections.size());
  return list;
}

void DrawHeaderData(DrawingSurface& surface, HeaderVariant variant, int left, int top,
                    const HeaderDataTexts& texts) {
  if (variant == HeaderVariant::None) return;
  const SurfaceStateGuard guard(surface);
  BlackOnTransparent(surface);
  HeaderRows rows(surface, top, texts.right);
  const int end = texts.right;
  int sections = 0;
  // This call also fills sections, so it has to come before the choice between singular and
  // plural.
  const std::string limits = LimitValueList(texts.state, &sections);
  const bool plural = sections >= 2;
  const std::string scale = ScaleText(texts.lengthScale);
  std::string stateFile = texts.title;
  stateFile += ".zi4";
  const LanguageTable& language = texts.language;
  const CMessFahrtDaten& drive = texts.drive;

  switch (variant) {
    case HeaderVariant::A: {
      // Label and value columns alternate, and the end of each pair is the next label column; the
      // last pair runs to the right limit.
      const int c[] = {left, left + 2400, left + 6200, left + 8800, left + 12600, left + 15600};
      static const std::string kLeft[] = {
          "Messungs-Nr. :", "Messung vom :", "Dienststelle :", "Abteilung :", "Prüfer :"_cp1252};
      for (int r = 0; r < 5; ++r)
        rows.Pair(c[0], c[1], c[2], r, kLeft[r], drive.HeaderField(r));
      rows.Pair(c[2], c[3], c[4], 0, "Str.-Typ :", drive.HeaderField(5));
      rows.Pair(c[2], c[3], c[4], 1, "Str.-Nr. :", drive.HeaderField(6));
      rows.Pair(c[2], c[3], c[4], 2, plural ? "Grenzwerte :" : "Grenzwert :", limits);
      rows.Pair(c[2], c[3], c[4], 3, "Maßstab Höhe :"_cp1252, "1:1");
      rows.Pair(c[2], c[3], c[4], 4, "Maßstab Länge :"_cp1252, scale);
      rows.Pair(c[4], c[5], end, 0, "Bearbeitungsstand :", texts.today);
      rows.Pair(c[4], c[5], end, 1, "Dateien :", texts.title);
      rows.Value(c[5], 2, stateFile, end);
      break;
    }
    case HeaderVariant::B: {
      const int c[] = {left, left + 2400, left + 6200, left + 8800, left + 12600, left + 15600};
      // The header text is one piece here, not separate items, and gets the whole width; the other
      // entries start at row 3.
      rows.Pair(c[0], c[1], end, 0, "Kopfdaten:", drive.HeaderText());
      rows.Pair(c[0], c[1], c[2], 3, plural ? "Grenzwerte:" : "Grenzwert:", limits);
      rows.Pair(c[2], c[3], c[4], 3, "Maßstab Höhe:"_cp1252, "1:1");
      rows.Pair(c[4], c[5], end, 3, "Dateien:", texts.title);
      rows.Pair(c[2], c[3], c[4], 4, "Maßstab Länge:"_cp1252, scale);
      rows.Value(c[5], 4, stateFile, end);
      break;
    }
    case HeaderVariant::C: {
      const int c[] = {left, left + 2600, left + 10600, left + 13200, left + 17400, left + 20400};
      static const char* const kKeys[] = {"PLOTPAGE_DATE",       "PLOTPAGE_CLIENT",
                                          "PLOTPAGE_DEPARTMENT", "PLOTPAGE_TESTED_BY",
                                          "PLOTPAGE_PROJECT",    "PLOTPAGE_PROJECT_NO"};
      // The loop below indexes kKeys up to kHeaderItemsNamed, so a change of that number has to
      // stop the build until the keys match.
      static_assert(std::size(kKeys) == kHeaderItemsNamed);
      HeaderItemReader items(texts.state.HeaderData());
      for (int i = 0; i < kHeaderItemsNamed; ++i) {
        const HeaderItem item = items.Next();
        // Labels that come with the header data win over the language table, which only serves
        // data without labels.
        const std::string label = items.IsLabelled() ? item.label : language.Lookup(kKeys[i], true);
        // Items 0 to 3 fill rows 0 to 3 of the first column pair, items 4 and 5 rows 0 and 1 of
        // the second. That is why the limits and scales start at row 2 there.
        const int column = i < 4 ? 0 : 2;
        rows.Pair(c[column], c[column + 1], c[column + 2], i < 4 ? i : i - 4, label, item.value);
      }
      rows.Pair(c[2], c[3], c[4], 2,
                language.Lookup(plural ? "PLOTPAGE_REQUIREMENTS" : "PLOTPAGE_REQUIREMENT", true),
                limits);
      rows.Pair(c[2], c[3], c[4], 3, language.Lookup("PLOTPAGE_SCALE_LEVEL", true), "1:1");
      rows.Pair(c[2], c[3], c[4], 4, language.Lookup("PLOTPAGE_SCALE_LENGTH", true), scale);
      rows.Pair(c[4], c[5], end, 0, language.Lookup("PLOTPAGE_DOCUMENTATION", true), texts.today);
      rows.Pair(c[4], c[5], end, 1, language.Lookup("PLOTPAGE_FILES", true), texts.title);
      rows.Value(c[5], 2, stateFile, end);
      break;
    }
    case HeaderVariant::D: {
      // No header items are drawn in this variant, only limits, scales, date and file names, so
      // two column pairs and three rows are enough.
      const int c[] = {left + 4000, left + 7400, left + 12900, left + 16500};
      rows.Pair(c[0], c[1], c[2], 0,
                language.Lookup(plural ? "PLOTPAGE_REQUIREMENTS" : "PLOTPAGE_REQUIREMENT", true),
                limits);
      rows.Pair(c[0], c[1], c[2], 1, language.Lookup("PLOTPAGE_SCALE_LEVEL", true), "1:1");
      rows.Pair(c[0], c[1], c[2], 2, language.Lookup("PLOTPAGE_SCALE_LENGTH", true), scale);
      rows.Pair(c[2], c[3], end, 0, language.Lookup("PLOTPAGE_DOCUMENTATION", true), texts.today);
      rows.Pair(c[2], c[3], end, 1, language.Lookup("PLOTPAGE_FILES", true), texts.title);
      rows.Value(c[3], 2, stateFile, end);
      break;
    }
    case HeaderVariant::None:
      break;
  }
}

void DrawLetterhead(DrawingSurface& surface, const Rect& rect) {
  const SurfaceStateGuard guard(surface);
  BlackOnTransparent(surface);
  surface.SetFont({"Arial", 520, 0, 700, false});
  surface.SetTextAlign({HAlign::Left, VAlign::Top});
  surface.TextOut({rect.left + 1000, rect.top}, "Rilvex");
}

void DrawHeadline(DrawingSurface& surface, const Rect& rect, const LanguageTable& language,
                  const CBearbeitungsstand& state) {
  const SurfaceStateGuard guard(surface);
  BlackOnTransparent(surface);
  surface.SetTextAlign({HAlign::Centre, VAlign::Top});
  // With centred alignment x is the middle of each text, so the heading lines may use the full
  // block width. They start 700, 1100 and 1500 below the top, under the headline.
  const int x = rect.left + (rect.right - rect.left) / 2;
  surface.SetFont({"Arial", 520, 1, 400, false});
  surface.TextOut({x, rect.top}, language.Lookup("PLOTPAGE_HEADLINE"));
  // The user's heading lines keep to the block, centred in it.
  for (int line = 1; line <= 3; ++line)
    DrawFittedText(surface, {"Arial", 420, 1, 400, false}, {x, rect.top - 300 - line * 400},
                   state.Heading(line), rect.right - rect.left);
}

void DrawEnclosureLabel(DrawingSurface& surface, int page, int maxPage, const Rect& rect,
                        const LanguageTable& language, const FahrtEinstellungen& settings) {
  const SurfaceStateGuard guard(surface);
  BlackOnTransparent(surface);
  std::string label = language.Lookup("PLOTPAGE_ENCLOSURE");
  label += ' ';
  label += settings.NrDiagramme();
  // The page number is added only when there is more than one page: with number 5, page 3 of 8
  // ends in "5.3", a single page in "5".
  if (maxPage > 1) {
    label += '.';
    label += FormatInt(page);
  }
  surface.SetFont({"Arial", 400, 900, 400, false});
  surface.SetTextAlign({HAlign::Right, VAlign::Bottom});
  surface.TextOut({rect.right - 500, rect.bottom + 2800}, label);
}

namespace {

Font ImprintFont(int mode) { return {"Courier New", 200, mode == 3 ? 2700 : 900, 400, false}; }

std::string ImprintText(const ApplicationContext& app) {
  std::string line = "Rilvex ";
  line += app.versionText;
  return line;
}

}  // namespace

// Measures the same text that DrawImprintLine prints. The mode changes neither typeface nor height
// of the font, so the length measured for mode 1 serves the other modes as well.
int ImprintLineLength(DrawingSurface& surface, const ApplicationContext& app) {
  const SurfaceStateGuard guard(surface);
  surface.SetFont(ImprintFont(1));
  return surface.TextExtent(ImprintText(app)).width;
}

void DrawImprintLine(DrawingSurface& surface, const ApplicationContext& app, int x, int y,
                     bool multiLine, int mode) {
  const SurfaceStateGuard guard(surface);
  surface.SetFont(ImprintFont(mode));
  surface.SetTextColour(kBlack);
  surface.SetBackgroundColour(kWhite);
  surface.SetBackgroundMode(BackgroundMode::Transparent);
  // Modes 0 and 3 start the line at the anchor point and mode 2 ends it there; any other mode, 1
  // included, centres it. A caller has to choose x and y to suit.
  const HAlign h = mode == 0 || mode == 3 ? HAlign::Left
                   : mode == 2            ? HAlign::Right
                                          : HAlign::Centre;
  surface.SetTextAlign({h, VAlign::Baseline});
  // No maker's imprint notice or web address is printed, so the multi-line form is the
  // one line too.
  (void)multiLine;
  surface.TextOut({x - 60, y}, ImprintText(app));
}

}  // namespace rilvex
