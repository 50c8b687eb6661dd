/*
 * Draws one page of the evaluation form on a surface: letterhead rows, stretch and section data,
 * the table of exceedances, sums and signatures. DrawEvaluationPage looks up the page's lines and
 * result, puts them with all derived columns and rows into a Sheet, and hands that Sheet to one
 * drawing function per block, from top to bottom. Form wraps the surface and sets the pen, colours
 * and text modes the blocks share, so it has to exist before the first of them runs. Heights grow
 * upwards, so moving down the page subtracts from y. From the sum row on, the drawing functions
 * pass along the y at which the next block starts.
 */
#include "view/EvaluationPage.h"

#include <cstdlib>

#include "editstate/EditStateValues.h"
#include "evaluation/Abschnitte.h"
#include "settings/DetectionMode.h"
#include "text/Cp1252.h"
#include "text/Fields.h"
#include "text/Numbers.h"
#include "text/StringUtil.h"
#include "view/SheetBlocks.h"

namespace rilvex {

namespace {

using namespace literals;

// kF1 is for titles, kF2 for the fixed labels and kF3 for what is filled in, whether computed or
// typed by the user.
const Font kF1{"Times New Roman", 350, 1, 800, false};
const Font kF2{"Times New Roman", 350, 1, 500, false};
const Font kF3{"Arial", 350, 1, 500, true};
constexpr int kCellMargin = 100;  // between a user's text and the next column or frame
// The macron as a single CP1252 byte. The form's texts are CP1252, so one byte is one character,
// which LabelWithBar relies on when it takes an index.
constexpr char kMacron = '\xAF';

// Replaces each dot, not just a decimal one, so it suits plain numbers without thousands
// separators.
std::string WithComma(std::string_view text) { return ReplaceAll(text, ".", ","); }

// "%.4f" of decimetres / 10000 (kilometres), with a decimal comma.
std::string Km(double decimetres) { return WithComma(FormatDecimal(decimetres / 10000.0, 4)); }

// For example 12345 dm becomes "Station 1,2345 km".
std::string StationKm(double decimetres) {
  std::string text = "Station ";
  text += Km(decimetres);
  text += " km";
  return text;
}

// The form's drawing primitives: texts at a row's y - 51, black lines of width 10 and
// the heavy bars of the frames.
class Form {
 public:
  // The blocks draw lines with this pen and write on a transparent background without setting
  // either again. Code that changes one of them has to put it back, as Bar does with its guard and
  // DrawTableBody by hand.
  explicit Form(DrawingSurface& surface) : s_(surface) {
    s_.SetPen({PenStyle::Solid, 10, kBlack});
    s_.SetTextColour(kBlack);
    s_.SetBackgroundColour(kWhite);
    s_.SetBackgroundMode(BackgroundMode::Transparent);
    s_.SetTextAlign({HAlign::Left, VAlign::Top});
  }
  DrawingSurface& Surface() { return s_; }

  // Sets font and alignment on each call, so callers need not care what the previous text left
  // behind. An empty text returns before that and leaves the surface's font and alignment as they
  // were.
  void Text(const Font& font, int x, int y, std::string_view text, HAlign align = HAlign::Left) {
    if (text.empty()) return;
    s_.SetFont(font);
    s_.SetTextAlign({align, VAlign::Top});
    s_.TextOut({x, y}, text);
  }
  void Label(int x, int row, std::string_view text, HAlign align = HAlign::Left) {
    Text(kF2, x, row - 51, text, align);
  }
  void Value(int x, int row, std::string_view text, HAlign align = HAlign::Left) {
    Text(kF3, x, row - 51, text, align);
  }
  void Title(int x, int row, std::string_view text) { Text(kF1, x, row - 51, text); }
  // A text the user typed, kept to its cell up to `end`: shrunk or cut there.
  void UserText(int x, int y, std::string_view text, int end) {
    // The width left for the text is end - 100 - x. A client name starts at x0 + 2500 and ends
    // before x0 + 8700, which leaves 6100 units. The alignment is set here because the text before
    // may have been centred or right-aligned.
    if (text.empty()) return;
    s_.SetTextAlign({HAlign::Left, VAlign::Top});
    DrawFittedText(s_, kF3, {x, y}, text, end - kCellMargin - x);
  }
  void UserValue(int x, int row, std::string_view text, int end) {
    UserText(x, row - 51, text, end);
  }
  // A label with "¯" over its character at `index`.
  void LabelWithBar(const Font& font, int x, int y, std::string_view text, std::size_t index) {
    // Text selects the font and left alignment that the measurements and the second TextOut below
    // depend on, so it has to come first.
    Text(font, x, y, text);
    // Also covers the empty text, for which Text has not selected a font.
    if (index >= text.size()) return;
    const int before = s_.TextExtent(text.substr(0, index)).width;
    const int under = s_.TextExtent(text.substr(index, 1)).width;
    const int bar = s_.TextExtent(std::string_view(&kMacron, 1)).width;
    // The bar is centred over the character: with a character 180 wide and a macron 160 wide it
    // starts 10 units to the right of the character's left edge.
    s_.TextOut({x + before + (under - bar) / 2, y}, std::string_view(&kMacron, 1));
  }
  void Box(const Rect& rect, std::string_view text, BoxLayout layout, const Font& font = kF2) {
    s_.SetFont(font);
    s_.DrawTextInRect(rect, text, layout);
  }

  void HLine(int x1, int x2, int y) {
    s_.MoveTo({x1, y});
    s_.LineTo({x2, y});
  }
  void VLine(int x, int y1, int y2) {
    s_.MoveTo({x, y1});
    s_.LineTo({x, y2});
  }
  // A filled black bar of thickness 50 centred on a horizontal or vertical line.
  void Bar(int x1, int y1, int x2, int y2) {
    // Keeps the invisible pen and the black brush local to this bar; the thin lines drawn
    // afterwards need the pen set in the constructor.
    const SurfaceStateGuard guard(s_);
    s_.SetPen({PenStyle::Invisible, 0, kBlack});
    s_.SetBrush({BrushStyle::Solid, kBlack});
    // Both ends reach 25 units beyond the given points, so the four bars of a frame close its
    // corners. Any bar whose y1 and y2 differ is taken as vertical and x2 is ignored. Pass the
    // left end or the upper end first.
    if (y1 == y2)
      s_.Rectangle({x1 - 25, y1 + 25, x2 + 25, y1 - 25});
    else
      s_.Rectangle({x1 - 25, y1 + 25, x1 + 25, y2 - 25});
  }
  void HeavyFrame(int x1, int top, int x2, int bottom) {
    Bar(x1, top, x2, top);
    Bar(x1, bottom, x2, bottom);
    Bar(x1, top, x1, bottom);
    Bar(x2, top, x2, bottom);
  }

 private:
  DrawingSurface& s_;
};

}  // namespace

// The currency comes from the settings row of the exceedances and appears in the unit price, the
// deduction label and the totals. The speed flag decides in DrawSectionRows whether the computed
// mean speed or the typed header field is printed.
EvaluationPageSource EvaluationSourceOf(const CRilvexDoc& doc, const ApplicationContext& app) {
  return {doc.Report(), doc.EditState(), EvaluationRowCurrency(doc.Exceedances().SettingsRow()),
          doc.Drive().HasSpeedValues(), app};
}

// k counts from 1. For a k outside the report's pages the result is a default ReportPage, and
// DrawEvaluationPage still draws the form around it.
ReportPage LocateReportPage(const ReportProgram& report, int k) {
  ReportPage page;
  const auto& results = report.PageResults();  // one for each page-end line
  if (k < 1 || static_cast<std::size_t>(k) > results.size()) return page;
  page.lines = report.PageLines(k);
  page.result = results[static_cast<std::size_t>(k) - 1];
  return page;
}

namespace {

// Everything a page is drawn from, with the form's columns and rows (0.01 mm).
struct Sheet {
  // Members are initialised in the order of their declaration, not of this list. Flags come before
  // the columns that depend on them, and x0, x9 and T before everything measured from them; keep
  // that order when adding a member. A deduction needs both a unit price and a factor k above
  // 0.0001, so a price of 12.50 with k = 0 gives none. With numbering, the station column starts
  // 400 units further right to make room for the running number.
  Sheet(const ReportPage& p, int k, int pageCount, const Rect& R, const EvaluationPageSource& s)
      : page(p),
        source(s),
        state(s.state),
        settings(s.state.Settings()),
        header(state.HeaderFooterFields()),
        evaluated(page.result.evaluated),
        noLines(page.result.noLines),
        sectionEnd(page.result.sectionEnd),
        price(page.result.unitPrice),
        factorK(page.result.factorK),
        deduction(price > 0.0001 && factorK > 0.0001),
        lastPage(k == pageCount),
        showVarK(settings.VarKAnzeigen()),
        numbering(settings.Nummerierung()),
        detection(Describe(state.DetectionMode())),
        x0(R.left + 2000),
        x9(R.right - 1000),
        T(R.top - H - 1000),
        yB(R.top - 28500),
        xL(numbering ? x0 + 3800 : x0 + 3400),
        xM(numbering ? x0 + 800 : x0 + 400) {}

  // Returns a reference into the sheet's own copy of the header fields, valid as long as the sheet
  // lives.
  const std::string& Field(HeaderFooterField i) const {
    return header[static_cast<std::size_t>(i)];
  }

  // Held by reference: the page and the source passed to the constructor have to outlive the
  // sheet.
  const ReportPage& page;
  const EvaluationPageSource& source;
  const CBearbeitungsstand& state;
  const FahrtEinstellungen& settings;
  const std::array<std::string, kHeaderFooterFields> header;

  const bool evaluated;
  const bool noLines;
  const bool sectionEnd;
  const double price;
  const double factorK;
  const bool deduction;
  const bool lastPage;
  const bool showVarK;
  const bool numbering;
  const DetectionModeInfo& detection;

  // No letterhead picture is configured, so the form starts at the top.
  static constexpr int H = 0;
  // Columns from the left edge are offsets from x0, those for right-hand cells offsets from x9, so
  // they follow the width of the page rectangle. The rows hang on T in the same way.
  const int x0, x9, T, yB;
  const int xa = x0 + 300, xb = x0 + 2500, xc = x0 + 3600, xd = x0 + 4800, xe = x0 + 4850;
  const int xm = x0 + 8700, xr = x0 + 9000, xf = x0 + 9900, xg = x0 + 11400, xs = x0 + 12300;
  const int xk = x9 - 2200, xl = x9 - 2050, xA = x9 - 2000;
  // The table columns p, p², v and remarks all derive from xL. Numbering therefore shifts them
  // together by 400 units, at the expense of the remarks column, whose right edge stays at x9.
  const int xL, xM;
  const int xN = xL + 1500, xO = xL + 3000, xP = xL + 4500, xn = x0 + 200;
  const int yH = T - 9900;                // the table head
  const int yQ = yH - 2000;               // the table body
  // The body has a fixed height, so the sum row sits at the same place on all pages, however few
  // lines they hold.
  const int yR = yQ - kReportPageHeight;  // the sum row
};

// Without a brush the rectangle is just an outline. It is drawn with the pen Form has set, so the
// Form has to be constructed before.
void DrawFrame(DrawingSurface& surface, const Sheet& s) {
  surface.SetBrush({BrushStyle::None, kWhite});
  surface.Rectangle({s.x0, s.T, s.x9, s.yB});
  DrawImprintLine(surface, s.source.app, s.x0, s.yB, true, 0);
}

// The form's title, the rule set, and the enclosure number with the section and page
// when there are several.
void DrawTitleRows(Form& form, const Sheet& s) {
  const int T = s.T;
  form.VLine(s.xA, T, T - 1000);
  form.Title(s.xa, T, "Ebenheitsprüfung mit dem Planografen"_cp1252);
  form.Box({s.xA, T, s.x9, T - 500}, "Anlage", BoxLayout::Centred);
  form.Title(s.xa, T - 500, s.detection.reportTitle);
  // The number grows by the section and the page where there are several: evaluation 3, section 2,
  // page 1 gives "3.2.1". With a single section of several pages the section is left out, and page
  // 2 reads "3.2".
  std::string enclosure = s.settings.NrAuswertung();
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + a temporary.
  if (!s.page.result.onlySection) {
    enclosure += '.';
    enclosure += FormatInt(s.page.result.sectionNumber);
  }
  if (!s.page.result.onlyPageInSection) {
    enclosure += '.';
    enclosure += FormatInt(s.page.result.pageInSection);
  }
  form.Box({s.xA, T - 500, s.x9, T - 1000}, enclosure, BoxLayout::Centred, kF3);
}

// Client and contractor, order number and construction project.
void DrawOrderRows(Form& form, const Sheet& s) {
  const int T = s.T;
  form.HLine(s.x0, s.x9, T - 1000);
  form.VLine(s.xm, T - 1000, T - 2500);
  form.Label(s.xa, T - 1000, "Auftraggeber:");
  form.Label(s.xr, T - 1000, "Auftragnehmer:");
  for (int r = 0; r < 3; ++r) {
    // Adding r to the first enumerator requires the three client fields, and likewise the three
    // contractor fields, to be consecutive in HeaderFooterField.
    form.UserValue(s.xb, T - 1000 - r * 500, s.Field(HeaderFooterField(kClient1 + r)), s.xm);
    form.UserValue(s.xg, T - 1000 - r * 500, s.Field(HeaderFooterField(kContractor1 + r)), s.x9);
  }
  form.HLine(s.x0, s.x9, T - 2500);
  form.Label(s.xa, T - 2500, "Auftragsnummer:");
  form.UserValue(s.xc, T - 2500, s.Field(kOrderNumber), s.x9);
  form.Label(s.xa, T - 3000, "Baumaßnahme:"_cp1252);
  form.UserValue(s.xc, T - 3000, s.Field(kProject1), s.x9);
  form.UserValue(s.xc, T - 3500, s.Field(kProject2), s.x9);
}

// Who measured when with what, the scales, who was present.
void DrawMeasurementRows(Form& form, const Sheet& s) {
  const int T = s.T;
  form.HLine(s.x0, s.x9, T - 4000);
  form.VLine(s.xm, T - 4000, T - 5500);
  form.Label(s.xa, T - 4000, "Messung durchgeführt:"_cp1252);
  form.Label(s.xr, T - 4000, "Gerät:"_cp1252);
  form.UserValue(s.xc, T - 4000, s.Field(kMeasuredBy), s.xm);
  form.UserValue(s.xs, T - 4000, s.Field(kDevice), s.x9);
  form.Label(s.xa, T - 4500, "am:");
  form.Label(s.xr, T - 4500, "Kalibrierung gültig bis:"_cp1252);
  form.UserValue(s.xc, T - 4500, s.Field(kMeasuredOn), s.xm);
  form.UserValue(s.xs, T - 4500, s.Field(kCalibrationValidUntil), s.x9);
  // Just the right half is divided here; on the left the row of the weather continues without a
  // line down to T - 6000.
  form.HLine(s.xm, s.x9, T - 5000);
  form.Label(s.xa, T - 5000, "Temperatur/Witterung:");
  form.Label(s.xr, T - 5000, "Maßstab der Länge:"_cp1252);
  form.UserValue(s.xc, T - 5000, s.Field(kWeather), s.xm);
  form.Value(s.xs, T - 5000, "1 : " + FormatInt(s.state.LengthScale()));
  form.VLine(s.xm, T - 5500, T - 6000);
  form.Label(s.xr, T - 5500, "Maßstab der Höhe:"_cp1252);
  form.Value(s.xs, T - 5500, "1 : 1");
  form.HLine(s.x0, s.x9, T - 6000);
  form.Label(s.xa, T - 6000, "Anwesend bei Messung:");
  form.UserValue(s.xc, T - 6000, s.Field(kPresent1), s.x9);
  // The second line of those present stands 400 instead of 500 below the first, so that it ends
  // above the line at T - 6900. UserText takes the y as it is, hence the 51 is already included in
  // 6451.
  form.UserText(s.xc, T - 6451, s.Field(kPresent2), s.x9);
}

// The measuring line, then the whole stretch and the section's part of it.
void DrawStretchRows(Form& form, const Sheet& s) {
  const int T = s.T;
  form.HLine(s.x0, s.x9, T - 6900);
  form.VLine(s.xm, T - 6900, T - 7400);
  form.Label(s.xa, T - 6900, "Messstrecke:");
  form.Label(s.xr, T - 6900, "Lage der Messlinie:");
  form.UserValue(s.xc, T - 6900, s.Field(kRoute), s.xm);
  form.UserValue(s.xs, T - 6900, s.Field(kMeasuringLinePosition), s.x9);
  form.HLine(s.x0, s.x9, T - 7400);
  form.VLine(s.xm, T - 7400, T - 7900);
  form.Label(s.xa, T - 7400, "Fahrstreifen Richtung:");
  form.Label(s.xr, T - 7400, "Messlinie-Nr.:");
  form.UserValue(s.xc, T - 7400, s.Field(kLaneDirection), s.xm);
  form.UserValue(s.xs, T - 7400, s.Field(kMeasuringLineNumber), s.x9);

  // The whole stretch is the range shown in the edit state, the section's part comes from the page
  // result. Both are in decimetres, as Km expects.
  const StationRange range = s.state.ShownRange();
  const double from = s.page.result.from;
  const double to = s.page.result.to;
  const struct {
    int y;
    const char* title;
    double start;
    double end;
  } stretches[] = {
      {T - 7900, "Gesamtstrecke", static_cast<double>(range.from), static_cast<double>(range.to)},
      {T - 8400, "Teilabschnitt", from, to}};
  form.HLine(s.x0, s.x9, T - 7900);
  for (const auto& stretch : stretches) {
    form.Title(s.x0 + 300, stretch.y, stretch.title);
    form.Label(s.xc, stretch.y, "Beginn:");
    form.Label(s.xr, stretch.y, "Ende:");
    form.Label(s.xk, stretch.y, "Länge [km]:"_cp1252, HAlign::Right);
    form.Value(s.xd, stretch.y, StationKm(stretch.start));
    form.Value(s.xf, stretch.y, StationKm(stretch.end));
    // The length is taken without its sign because the start may have the higher station: from
    // 20000 to 15000 dm gives 0,5000 km.
    form.Value(s.xl, stretch.y, Km(std::abs(stretch.start - stretch.end)));
  }
}

// Lane width, surface, speed, limit, k and unit price of the section, "-" where the
// section is not evaluated or has no deduction; the heavy frame around the stretch
// and section rows.
void DrawSectionRows(Form& form, const Sheet& s) {
  const int T = s.T;
  const double width = s.page.result.width;
  const std::string dash = "-";
  // Three cases: a dash for a section that is not evaluated, the width with two decimals if it is
  // known, otherwise an empty cell. A width of 375 is printed as "3,75".
  const std::string widthText = !s.evaluated ? dash
                                : width > 0  ? WithComma(FormatDecimal(width / 100.0, 2))
                                             : "";
  // The limit is held in tenths of the printed unit: 40 becomes "4,0".
  const std::string limitText =
      !s.evaluated ? dash : WithComma(FormatDecimal(s.page.result.limit / 10.0, 1));
  const std::string speedText =
      !s.evaluated
          ? dash
          : WithComma(s.source.driveHasSpeeds ? s.page.result.meanSpeed : s.Field(kMeanSpeed));
  const std::string varKText = !s.evaluated ? dash : WithComma(s.page.result.varK);
  // The factor and the price appear together or not at all, under the same condition as the
  // deduction in the sum row, apart from the section's end.
  const bool priced = s.evaluated && s.deduction;
  const std::string kText = priced ? FormatDecimal(s.factorK, 2) : dash;
  std::string priceText = dash;
  if (priced) {
    priceText = FormatDecimal(s.price, 2);
    priceText += ' ';
    priceText += s.source.currency;
    priceText += "/m²"_cp1252;
  }

  form.HLine(s.x0, s.x9, T - 8900);
  form.Label(s.xa, T - 8900, "Fahrspurbreite [m]:");
  form.Value(s.xc, T - 8900, widthText);
  form.Label(s.xe, T - 8900, "Fahrbahnoberfl.:");
  form.UserValue(s.xe + 2200, T - 8900, s.page.result.surface, s.xm);
  // Index 17 is the "v" of the label. Rewording the label means counting again, or the bar lands
  // over another character.
  form.LabelWithBar(kF2, s.xr, T - 8900 - 51, "Mittlere Geschw. v [km/h]:", 17);
  // A speed typed by hand keeps clear of "VarK [%]:", right-aligned at xk.
  form.UserValue(s.xr + 3600, T - 8900, speedText, s.showVarK ? s.xk - 1300 : s.x9);
  if (s.showVarK) {
    form.Label(s.xk, T - 8900, "VarK [%]:", HAlign::Right);
    form.Value(s.xl, T - 8900, varKText);
  }
  form.HLine(s.x0, s.x9, T - 9400);
  form.Label(s.xa, T - 9400, "Grenzwert für die Prüfung der Ebenheit:"_cp1252);
  form.Label(s.xe + 1700, T - 9400, s.detection.limitUnit);
  form.Label(s.xr, T - 9400, "Faktor k:");
  form.Label(s.xk, T - 9400, "Einheitspreis [WE/m²]:"_cp1252, HAlign::Right);
  form.Text(kF3, s.x0 + 5900, T - 9454, limitText);
  form.Text(kF3, s.x0 + 10500, T - 9454, kText);
  form.Text(kF3, s.xl, T - 9454, priceText);
  // Drawn after the thin lines of these rows, so the heavy bars cover them where they coincide.
  // The bar at T - 8400 separates the whole stretch above from the section's rows below.
  form.HeavyFrame(s.x0, T - 6900, s.x9, T - 9900);
  form.Bar(s.x0, T - 8400, s.x9, T - 8400);
}

// The column titles of the table and the sum carried from the page before.
void DrawTableHead(Form& form, const Sheet& s) {
  // The head takes three rows of 500 for the titles and a fourth for the carried sum. The fourth
  // is reserved even without a carried sum, since yQ lies a fixed 2000 below yH.
  const int yH = s.yH;
  const int x0 = s.x0, x9 = s.x9, xL = s.xL, xM = s.xM, xN = s.xN, xO = s.xO, xP = s.xP;
  form.VLine(xL, yH, yH - 500);
  form.VLine(xP, yH, yH - 500);
  form.Box({xL, yH, xP, yH - 500}, "Überschreitung"_cp1252, BoxLayout::Centred);
  if (s.numbering) {
    form.Box({s.xn, yH - 500, xL, yH - 1000}, "lfd.", BoxLayout::LeftTop);
    form.Box({s.xn, yH - 1000, xL, yH - 1500}, "Nr.", BoxLayout::LeftTop);
    form.VLine(xM - 100, yH, yH - 1500);
  }
  form.Box({xM, yH - 500, xL, yH - 1000}, "Station", BoxLayout::LeftTop);
  form.Box({xM, yH - 1000, xL, yH - 1500}, "[km]", BoxLayout::LeftTop);
  form.HLine(xL, xP, yH - 500);
  for (const int x : {xL, xN, xO, xP}) form.VLine(x, yH - 500, yH - 1500);
  form.Box({xL, yH - 500, xN, yH - 1000}, "p", BoxLayout::Centred);
  form.Box({xN, yH - 500, xO, yH - 1000}, "p²"_cp1252, BoxLayout::Centred);
  form.Box({xO, yH - 500, xP, yH - 1000}, "v", BoxLayout::Centred);
  form.Box({xP, yH - 500, x9, yH - 1000}, "Bemerkungen", BoxLayout::Centred);
  form.Box({xL, yH - 1000, xN, yH - 1500}, "[mm]", BoxLayout::Centred);
  form.Box({xN, yH - 1000, xO, yH - 1500}, "[mm]", BoxLayout::Centred);
  form.Box({xO, yH - 1000, xP, yH - 1500}, "[km/h]", BoxLayout::Centred);
  form.HLine(x0, x9, yH - 1500);
  const int carried = s.page.result.carriedSumP2;
  // A negative value means that nothing is carried to this page; a carried sum of 0 is printed.
  if (carried >= 0) {
    form.Box({s.xa, yH - 1500, xL, yH - 2000}, "Übertrag p²:"_cp1252, BoxLayout::LeftVCentred);
    form.Text(kF3, xN + 300, yH - 1551, FormatInt(carried));
  }
}

// One exceedance or excluded range of the page at row y; an exceedance that is not
// considered is struck through.
void DrawTableRow(DrawingSurface& surface, Form& form, const Sheet& s, std::string_view line,
                  int y) {
  const int xL = s.xL, xM = s.xM, xN = s.xN, xO = s.xO, xP = s.xP;
  // The first group holds the cells separated by '|': station, p, p², remark, the flag for being
  // considered, the end station of a range, and speed. The second group supplies the running
  // number as its third field. Whatever writes these lines has to keep this order.
  const std::string values = GroupAt(line, "<<<", ">>>", 0);
  const std::string numbers = GroupAt(line, "<<<", ">>>", 1);
  // This marker tells an excluded range from an exceedance. A range shows both its stations,
  // dashes in the three value columns and no running number.
  const bool rangeLine = line.find("{{BOK}}") != std::string_view::npos;
  form.Text(kF3, xM, y - 50, Km(ParsePlainDecimal(FieldAt(values, '|', 0))));
  std::string remark = FieldAt(values, '|', 3);
  if (rangeLine) {
    form.Text(kF3, xM + 1300, y - 50, " - " + Km(ParsePlainDecimal(FieldAt(values, '|', 5))));
    for (const int x : {(xL + xN) / 2, (xN + xO) / 2, (xO + xP) / 2})
      form.Text(kF3, x, y - 50, "----", HAlign::Centre);
  } else {
    // Of an exceedance's remark, the part before the first \xBF byte is printed; a range's remark
    // is not cut.
    remark = FieldAt(remark, '\xBF', 0);
    if (s.numbering) form.Text(kF3, s.x0 + 600, y - 50, FieldAt(numbers, '|', 2), HAlign::Right);
    form.Text(kF3, (xL + xN) / 2, y - 50, FieldAt(values, '|', 1), HAlign::Centre);
    form.Text(kF3, (xN + xO) / 2, y - 50, FieldAt(values, '|', 2), HAlign::Centre);
    const std::string speed = FieldAt(values, '|', 6);
    // A negative speed stands for none and leaves the cell empty, while 0 is printed.
    if (ParsePlainDecimal(speed) >= 0) form.Text(kF3, (xO + xP) / 2, y - 50, speed, HAlign::Centre);
  }
  // A remark has room for three lines, 400 units apart; a fourth part is not drawn. Missing parts
  // come out empty and are skipped by Text.
  for (int part = 0; part < 3; ++part)
    form.Text(kF3, xP + 300, y - 50 - part * 400, FieldAtSeparator(remark, "{{CRLF}}", part));
  // The stroke lies 250 below the top of the row, at the height of its first text line, and ends
  // 200 before the remarks, which stay readable.
  if (FieldAt(values, '|', 4) == "0") {
    surface.MoveTo({s.x0 + 200, y - 250});
    surface.LineTo({xP - 200, y - 250});
  }
}

// The rows of the page, or the notice that there are none.
void DrawTableBody(DrawingSurface& surface, Form& form, const Sheet& s) {
  const int yQ = s.yQ;
  // The column lines run down to the sum row whatever the page holds, and have to be drawn before
  // the notice below, which blanks them out behind its text.
  for (const int x : {s.xL, s.xN, s.xO, s.xP}) form.VLine(x, yQ, s.yR);
  if (s.numbering) form.VLine(s.xM - 100, yQ, s.yR);
  form.HLine(s.x0, s.x9, yQ);
  if (!s.evaluated || s.noLines) {
    // An opaque background keeps the column lines from running through the notice. It goes back to
    // transparent afterwards, because the sums and signatures that follow rely on the mode set by
    // Form.
    surface.SetBackgroundMode(BackgroundMode::Opaque);
    if (!s.evaluated)
      form.Text(kF2, s.x0 + 5000, yQ - 1500,
                "Es erfolgt keine Auswertung für diesen Abschnitt."_cp1252);
    else
      form.Text(kF2, s.x0 + 3400, yQ - 1500,
                "Die  Messung  ergab  keine  Überschreitungen für diesen Abschnitt."_cp1252);
    surface.SetBackgroundMode(BackgroundMode::Transparent);
    return;
  }
  int y = yQ;
  for (const std::string_view line : s.page.lines) {
    DrawTableRow(surface, form, s, line, y);
    // Rows differ in height, so y moves by the height of the line just drawn. Nothing here stops
    // at yR: the lines of a page have to fit into kReportPageHeight together, or they run into the
    // sum row.
    y -= ReportLineHeight(line);
  }
}

// The running or the section's Σp² and, at the section's end, its deduction. Returns
// the y below the row.
int DrawSumRow(Form& form, const Sheet& s) {
  const int yR = s.yR;
  form.HLine(s.x0, s.x9, yR);
  form.VLine(s.xN, yR, yR - 500);
  form.VLine(s.xO, yR, yR - 500);
  form.Label(s.xa, yR, s.sectionEnd ? "Teilstrecke Summe p²:"_cp1252 : "Zwischensumme p²:"_cp1252);
  const int sum = s.page.result.sumP2;
  // A negative sum means there is none to show. The figure stands in the p² column, under the
  // values it adds up.
  if (sum >= 0 && s.evaluated) form.Value((s.xN + s.xO) / 2, yR, FormatInt(sum), HAlign::Centre);
  // A page that ends within a section shows just the running sum; the deduction belongs to the
  // complete section. If the result carries no deduction text, the label stands alone.
  if (s.deduction && s.sectionEnd && s.evaluated) {
    std::string label = "Abzug [";
    label += s.source.currency;
    label += "]: ";
    form.Label(s.xO + 300, yR, label);
    form.Value(s.xO + 2600, yR, s.page.result.deduction.value_or(""));
  }
  form.HLine(s.x0, s.x9, yR - 500);
  return yR - 500;
}

// The totals of the whole evaluation in the row below y; returns the y below it.
int DrawTotalsRow(DrawingSurface& surface, Form& form, const Sheet& s, int y) {
  form.Title(s.xa, y, "Gesamtstrecke:");
  std::string totals;
  const int total = s.page.result.totalSumP2;
  if (total >= 0) {
    // The sum sign does not exist in CP1252, so this text is built in UTF-8. Parts that come in
    // CP1252, the currency and the deduction, have to be converted before they are appended.
    totals += "∑ p² [mm]: ";
    totals += FormatInt(total);
    totals += "       ";
  }
  totals += "∑ Abzüge [";
  totals += Cp1252ToUtf8(s.source.currency);
  totals += "]: ";
  totals += Cp1252ToUtf8(s.page.result.totalDeduction.value_or(""));
  totals += "       ";
  // The UTF-8 text bypasses Form::Text, so font and alignment have to be set by hand; otherwise it
  // would take over those of the text before.
  surface.SetFont(kF3);
  surface.SetTextAlign({HAlign::Left, VAlign::Top});
  surface.TextOutUtf8({s.xL + 100, y - 51}, totals);
  // Entry 0 is printed as the mean speed and entry 2 as VarK.
  const auto statistics = s.state.WholeRouteStatistics();
  std::string speed = "v [km/h]: ";
  speed += statistics[0];
  if (s.showVarK) {
    speed += "       VarK [%]: ";
    speed += statistics[2];
  }
  // Index 0 puts the bar over the leading "v", so nothing may be placed before it in the text.
  form.LabelWithBar(kF3, s.xL + 8010, y - 51, speed, 0);
  form.HeavyFrame(s.x0, y, s.x9, y - 500);
  return y - 500;
}

// Institution, contractor and client, each with a name and a date, from y down.
void DrawSignatures(Form& form, const Sheet& s, int y) {
  const struct {
    const char* label;
    HeaderFooterField name;
    HeaderFooterField date;
  } signatures[] = {{"Prüfung durchgeführt, Institution:", kCheckedBy, kCheckedOn},
                    {"Für den Auftragnehmer:", kForContractor, kForContractorDate},
                    {"Für den Auftraggeber:", kForClient, kForClientDate}};
  bool first = true;
  for (const auto& signature : signatures) {
    // Blocks follow each other every 1250 units, 500 from label to name and 750 to the next label.
    // Starting at y, the labels stand at y, y - 1250 and y - 2500, the last name at y - 3000.
    if (!first) y -= 750;
    first = false;
    // The labels are plain UTF-8 literals in the table above, so they are converted here, before
    // Form draws them as CP1252.
    form.Label(s.xa, y, Utf8ToCp1252(signature.label));
    form.Label(s.xm + 5500, y, "Datum:");
    y -= 500;
    form.UserValue(s.xa, y, s.Field(signature.name), s.xm + 5500);
    form.UserValue(s.xm + 5500, y, s.Field(signature.date), s.x9);
  }
}

}  // namespace

void DrawEvaluationPage(DrawingSurface& surface, int k, int pageCount, const Rect& R,
                        const EvaluationPageSource& source) {
  // Declared first and thus destroyed last: it covers all changes of pen, font and modes made by
  // Form and the blocks, so the caller's surface state is kept.
  const SurfaceStateGuard guard(surface);
  Form form(surface);
  const ReportPage page = LocateReportPage(source.report, k);
  const Sheet sheet(page, k, pageCount, R, source);
  DrawFrame(surface, sheet);
  DrawTitleRows(form, sheet);
  DrawOrderRows(form, sheet);
  DrawMeasurementRows(form, sheet);
  DrawStretchRows(form, sheet);
  DrawSectionRows(form, sheet);
  DrawTableHead(form, sheet);
  DrawTableBody(surface, form, sheet);
  // The sum row ends at a fixed height. On the last page the totals take the next 500 units and
  // push the signatures down by as much. Signatures appear on a section's final page, totals once
  // on the page whose k equals pageCount.
  int y = DrawSumRow(form, sheet);
  if (sheet.lastPage) y = DrawTotalsRow(surface, form, sheet, y);
  if (sheet.sectionEnd) DrawSignatures(form, sheet, y);
}

}  // namespace rilvex
