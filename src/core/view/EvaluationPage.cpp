#include "view/EvaluationPage.h"

#include <cstdlib>

#include "editstate/EditStateValues.h"
#include "evaluation/Abschnitte.h"
#include "text/Cp1252.h"
#include "text/Fields.h"
#include "text/Numbers.h"
#include "text/StringUtil.h"
#include "view/SheetBlocks.h"

namespace rilvex {

namespace {

using namespace literals;

const Font kF1{"Times New Roman", 350, 1, 800, false};
const Font kF2{"Times New Roman", 350, 1, 500, false};
const Font kF3{"Arial", 350, 1, 500, true};
constexpr char kMacron = '\xAF';

const std::map<std::string, std::string, std::less<>>& ParameterDefaults() {
  static const std::map<std::string, std::string, std::less<>> kDefaults = {
      {"BREITE", "0"},
      {"FAHRBAHNOB", ""},
      {"MGESCHW", ""},
      {"PREIS", "0"},
      {"FAKTORK", "0"},
      {"GRENZWERT", "0"},
      {"SUMMEPQ", "-1"},
      {"SUMMEPQGES", "-1"},
      {"SUMMEPQ_UEBERTRAG", "-1"},
      {"ABZUG", ""},
      {"ABZUGGES", ""},
      {"UNTERSCHRIFT", "0"},
      {"KEINE_AUSWERTUNG", "0"},
      {"KEINE_UEBERSCHREITUNGSZEILEN", "0"},
      {"LFDNR_ABSCHNITT", "-1"},
      {"NUR_EIN_ABSCHNITT", "0"},
      {"LFDNR_SEITE_IM_ABSCHNITT", "-1"},
      {"NUR_EINE_SEITE_IM_ABSCHNITT", "0"},
      {"VON", "0"},
      {"BIS", "0"},
      {"VARK", "-"},
  };
  return kDefaults;
}

std::string WithComma(std::string text) {
  for (char& c : text)
    if (c == '.') c = ',';
  return text;
}

// "%.4f" of decimetres / 10000 (kilometres), with a decimal comma.
std::string Km(double decimetres) { return WithComma(FormatDecimal(decimetres / 10000.0, 4)); }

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
  explicit Form(DrawingSurface& surface) : s_(surface) {
    s_.SetPen({PenStyle::Solid, 10, kBlack});
    s_.SetTextColour(kBlack);
    s_.SetBackgroundColour(kWhite);
    s_.SetBackgroundMode(BackgroundMode::Transparent);
    s_.SetTextAlign({HAlign::Left, VAlign::Top});
  }
  DrawingSurface& Surface() { return s_; }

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
  // A label with "¯" over its character at `index`.
  void LabelWithBar(const Font& font, int x, int y, std::string_view text, std::size_t index) {
    Text(font, x, y, text);
    if (index >= text.size()) return;
    const int before = s_.TextExtent(text.substr(0, index)).width;
    const int under = s_.TextExtent(text.substr(index, 1)).width;
    const int bar = s_.TextExtent(std::string_view(&kMacron, 1)).width;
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
    const SurfaceStateGuard guard(s_);
    s_.SetPen({PenStyle::Invisible, 0, kBlack});
    s_.SetBrush({BrushStyle::Solid, kBlack});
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

std::string DetectionTitle(int mode) {
  switch (mode) {
    case 0:
      return "Diagrammauswertung nach TP Eben – Berührende Messungen (Ausgabe 2007)"_cp1252;
    case 2:
      return "Diagrammauswertung nach RVS 11.06.62 – Ebenheitsmessung (Ausgabe 2012)"_cp1252;
    default:
      return "Diagrammauswertung nach TP Eben – Berührende Messungen (Ausgabe 2017)"_cp1252;
  }
}

}  // namespace

EvaluationPageSource EvaluationSourceOf(CRilvexDoc& doc, const ApplicationContext& app) {
  return {doc.Report(), doc.EditState(), FieldAt(doc.Exceedances().SettingsRow(), ';', 5),
          doc.Drive().HasSpeedValues(), app};
}

const std::string& ReportPage::Get(std::string_view key) const {
  if (const auto it = parameters.find(key); it != parameters.end()) return it->second;
  static const std::string kEmpty;
  const auto& defaults = ParameterDefaults();
  const auto it = defaults.find(key);
  return it == defaults.end() ? kEmpty : it->second;
}

ReportPage LocateReportPage(const ReportProgram& report, int k) {
  ReportPage page;
  const std::string* end = report.PageEnd(k);
  if (!end) return page;
  for (const std::string& line : report.PageLines(k)) page.lines.push_back(line);
  for (auto& [key, value] : ReadPageParameters(*end)) page.parameters[key] = value;
  return page;
}

void DrawEvaluationPage(DrawingSurface& surface, int k, int pageCount, const Rect& R,
                        const EvaluationPageSource& source) {
  const SurfaceStateGuard guard(surface);
  Form form(surface);
  const ReportPage page = LocateReportPage(source.report, k);
  const CBearbeitungsstand& state = source.state;
  const FahrtEinstellungen& settings = state.Settings();
  const auto header = ParseHeaderFooterFields(state.Get("KOPFFUSSDATEN"));
  auto field = [&](int i) -> const std::string& { return header[static_cast<std::size_t>(i)]; };

  const bool evaluated = page.Get("KEINE_AUSWERTUNG") != "1";
  const bool noLines = page.Get("KEINE_UEBERSCHREITUNGSZEILEN") == "1";
  const bool sectionEnd = page.Get("UNTERSCHRIFT") == "1";
  const double price = ParsePlainDecimal(page.Get("PREIS"));
  const double factorK = ParsePlainDecimal(page.Get("FAKTORK"));
  const bool deduction = price > 0.0001 && factorK > 0.0001;
  const bool lastPage = k == pageCount;
  const bool showVarK = settings.VarKAnzeigen();
  const bool numbering = settings.Nummerierung();
  const int mode = state.DetectionMode();

  // No letterhead picture is configured, so the form starts at the top.
  const int H = 0;
  const int x0 = R.left + 2000;
  const int x9 = R.right - 1000;
  const int T = R.top - H - 1000;
  const int yB = R.top - 28500;
  const int xa = x0 + 300, xb = x0 + 2500, xc = x0 + 3600, xd = x0 + 4800, xe = x0 + 4850;
  const int xm = x0 + 8700, xr = x0 + 9000, xf = x0 + 9900, xg = x0 + 11400, xs = x0 + 12300;
  const int xk = x9 - 2200, xl = x9 - 2050, xA = x9 - 2000;
  const int xL = numbering ? x0 + 3800 : x0 + 3400;
  const int xM = numbering ? x0 + 800 : x0 + 400;
  const int xN = xL + 1500, xO = xL + 3000, xP = xL + 4500, xn = x0 + 200;

  surface.SetBrush({BrushStyle::None, kWhite});
  surface.Rectangle({x0, T, x9, yB});
  DrawImprintLine(surface, source.app, x0, yB, true, 0);

  // The head of the form.
  form.VLine(xA, T, T - 1000);
  form.Title(xa, T, "Ebenheitsprüfung mit dem Planografen"_cp1252);
  form.Box({xA, T, x9, T - 500}, "Anlage", BoxLayout::Centred);
  form.Title(xa, T - 500, DetectionTitle(mode));
  std::string enclosure = settings.NrAuswertung();
  if (page.Get("NUR_EIN_ABSCHNITT") != "1") enclosure += "." + page.Get("LFDNR_ABSCHNITT");
  if (page.Get("NUR_EINE_SEITE_IM_ABSCHNITT") != "1")
    enclosure += "." + page.Get("LFDNR_SEITE_IM_ABSCHNITT");
  form.Box({xA, T - 500, x9, T - 1000}, enclosure, BoxLayout::Centred, kF3);

  form.HLine(x0, x9, T - 1000);
  form.VLine(xm, T - 1000, T - 2500);
  form.Label(xa, T - 1000, "Auftraggeber:");
  form.Label(xr, T - 1000, "Auftragnehmer:");
  for (int r = 0; r < 3; ++r) {
    form.Value(xb, T - 1000 - r * 500, field(r));
    form.Value(xg, T - 1000 - r * 500, field(3 + r));
  }
  form.HLine(x0, x9, T - 2500);
  form.Label(xa, T - 2500, "Auftragsnummer:");
  form.Value(xc, T - 2500, field(6));
  form.Label(xa, T - 3000, "Baumaßnahme:"_cp1252);
  form.Value(xc, T - 3000, field(7));
  form.Value(xc, T - 3500, field(8));

  form.HLine(x0, x9, T - 4000);
  form.VLine(xm, T - 4000, T - 5500);
  form.Label(xa, T - 4000, "Messung durchgeführt:"_cp1252);
  form.Label(xr, T - 4000, "Gerät:"_cp1252);
  form.Value(xc, T - 4000, field(9));
  form.Value(xs, T - 4000, field(23));
  form.Label(xa, T - 4500, "am:");
  form.Label(xr, T - 4500, "Kalibrierung gültig bis:"_cp1252);
  form.Value(xc, T - 4500, field(10));
  form.Value(xs, T - 4500, field(24));
  form.HLine(xm, x9, T - 5000);
  form.Label(xa, T - 5000, "Temperatur/Witterung:");
  form.Label(xr, T - 5000, "Maßstab der Länge:"_cp1252);
  form.Value(xc, T - 5000, field(22));
  form.Value(xs, T - 5000, "1 : " + FormatInt(state.LengthScale()));
  form.VLine(xm, T - 5500, T - 6000);
  form.Label(xr, T - 5500, "Maßstab der Höhe:"_cp1252);
  form.Value(xs, T - 5500, "1 : 1");
  form.HLine(x0, x9, T - 6000);
  form.Label(xa, T - 6000, "Anwesend bei Messung:");
  form.Value(xc, T - 6000, field(15));
  form.Text(kF3, xc, T - 6451, field(26));

  form.HLine(x0, x9, T - 6900);
  form.VLine(xm, T - 6900, T - 7400);
  form.Label(xa, T - 6900, "Messstrecke:");
  form.Label(xr, T - 6900, "Lage der Messlinie:");
  form.Value(xc, T - 6900, field(11));
  form.Value(xs, T - 6900, field(13));
  form.HLine(x0, x9, T - 7400);
  form.VLine(xm, T - 7400, T - 7900);
  form.Label(xa, T - 7400, "Fahrstreifen Richtung:");
  form.Label(xr, T - 7400, "Messlinie-Nr.:");
  form.Value(xc, T - 7400, field(12));
  form.Value(xs, T - 7400, field(14));

  const StationRange range = ParseManuVonBis(state.Get("MANUVONBIS"));
  const double from = ParsePlainDecimal(page.Get("VON"));
  const double to = ParsePlainDecimal(page.Get("BIS"));
  const struct {
    int y;
    const char* title;
    double start;
    double end;
  } stretches[] = {
      {T - 7900, "Gesamtstrecke", static_cast<double>(range.from), static_cast<double>(range.to)},
      {T - 8400, "Teilabschnitt", from, to}};
  form.HLine(x0, x9, T - 7900);
  for (const auto& stretch : stretches) {
    form.Title(x0 + 300, stretch.y, stretch.title);
    form.Label(xc, stretch.y, "Beginn:");
    form.Label(xr, stretch.y, "Ende:");
    form.Label(xk, stretch.y, "Länge [km]:"_cp1252, HAlign::Right);
    form.Value(xd, stretch.y, StationKm(stretch.start));
    form.Value(xf, stretch.y, StationKm(stretch.end));
    form.Value(xl, stretch.y, Km(std::abs(stretch.start - stretch.end)));
  }

  const double width = ParsePlainDecimal(page.Get("BREITE"));
  std::string widthText = width > 0 ? WithComma(FormatDecimal(width / 100.0, 2)) : "";
  std::string limitText =
      WithComma(FormatDecimal(ParsePlainDecimal(page.Get("GRENZWERT")) / 10.0, 1));
  std::string speedText = source.driveHasSpeeds ? page.Get("MGESCHW") : field(25);
  speedText = WithComma(speedText);
  std::string varKText = WithComma(page.Get("VARK"));
  std::string kText = FormatDecimal(factorK, 2);
  std::string priceText = FormatDecimal(price, 2);
  priceText += ' ';
  priceText += source.currency;
  priceText += "/m²"_cp1252;
  if (!evaluated) widthText = limitText = speedText = varKText = "-";
  if (!evaluated || !deduction) kText = priceText = "-";

  form.HLine(x0, x9, T - 8900);
  form.Label(xa, T - 8900, "Fahrspurbreite [m]:");
  form.Value(xc, T - 8900, widthText);
  form.Label(xe, T - 8900, "Fahrbahnoberfl.:");
  form.Value(xe + 2200, T - 8900, page.Get("FAHRBAHNOB"));
  form.LabelWithBar(kF2, xr, T - 8900 - 51, "Mittlere Geschw. v [km/h]:", 17);
  form.Value(xr + 3600, T - 8900, speedText);
  if (showVarK) {
    form.Label(xk, T - 8900, "VarK [%]:", HAlign::Right);
    form.Value(xl, T - 8900, varKText);
  }
  form.HLine(x0, x9, T - 9400);
  form.Label(xa, T - 9400, "Grenzwert für die Prüfung der Ebenheit:"_cp1252);
  form.Label(xe + 1700, T - 9400, mode == 0 || mode == 2 ? "mm/4m" : "mm/2m");
  form.Label(xr, T - 9400, "Faktor k:");
  form.Label(xk, T - 9400, "Einheitspreis [WE/m²]:"_cp1252, HAlign::Right);
  form.Text(kF3, x0 + 5900, T - 9454, limitText);
  form.Text(kF3, x0 + 10500, T - 9454, kText);
  form.Text(kF3, xl, T - 9454, priceText);
  form.HeavyFrame(x0, T - 6900, x9, T - 9900);
  form.Bar(x0, T - 8400, x9, T - 8400);

  // The table head.
  const int yH = T - 9900;
  form.VLine(xL, yH, yH - 500);
  form.VLine(xP, yH, yH - 500);
  form.Box({xL, yH, xP, yH - 500}, "Überschreitung"_cp1252, BoxLayout::Centred);
  if (numbering) {
    form.Box({xn, yH - 500, xL, yH - 1000}, "lfd.", BoxLayout::LeftTop);
    form.Box({xn, yH - 1000, xL, yH - 1500}, "Nr.", BoxLayout::LeftTop);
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
  const int carried = ParseLeadingInt(page.Get("SUMMEPQ_UEBERTRAG"));
  if (carried >= 0) {
    form.Box({xa, yH - 1500, xL, yH - 2000}, "Übertrag p²:"_cp1252, BoxLayout::LeftVCentred);
    form.Text(kF3, xN + 300, yH - 1551, FormatInt(carried));
  }

  // The table body.
  const int yQ = yH - 2000;
  const int yR = yQ - kReportPageHeight;
  for (const int x : {xL, xN, xO, xP}) form.VLine(x, yQ, yR);
  if (numbering) form.VLine(xM - 100, yQ, yR);
  form.HLine(x0, x9, yQ);
  if (!evaluated || noLines) {
    surface.SetBackgroundMode(BackgroundMode::Opaque);
    if (!evaluated)
      form.Text(kF2, x0 + 5000, yQ - 1500,
                "Es erfolgt keine Auswertung für diesen Abschnitt."_cp1252);
    else
      form.Text(kF2, x0 + 3400, yQ - 1500,
                "Die  Messung  ergab  keine  Überschreitungen für diesen Abschnitt."_cp1252);
    surface.SetBackgroundMode(BackgroundMode::Transparent);
  } else {
    int y = yQ;
    for (const std::string_view line : page.lines) {
      const std::string values = GroupAt(line, "<<<", ">>>", 0);
      const std::string numbers = GroupAt(line, "<<<", ">>>", 1);
      const bool rangeLine = line.find("{{BOK}}") != std::string_view::npos;
      form.Text(kF3, xM, y - 50, Km(ParsePlainDecimal(FieldAt(values, '|', 0))));
      std::string remark = FieldAt(values, '|', 3);
      if (rangeLine) {
        form.Text(kF3, xM + 1300, y - 50, " - " + Km(ParsePlainDecimal(FieldAt(values, '|', 5))));
        for (const int x : {(xL + xN) / 2, (xN + xO) / 2, (xO + xP) / 2})
          form.Text(kF3, x, y - 50, "----", HAlign::Centre);
      } else {
        remark = FieldAt(remark, '\xBF', 0);
        if (numbering) form.Text(kF3, x0 + 600, y - 50, FieldAt(numbers, '|', 2), HAlign::Right);
        form.Text(kF3, (xL + xN) / 2, y - 50, FieldAt(values, '|', 1), HAlign::Centre);
        form.Text(kF3, (xN + xO) / 2, y - 50, FieldAt(values, '|', 2), HAlign::Centre);
        const std::string speed = FieldAt(values, '|', 6);
        if (ParsePlainDecimal(speed) >= 0)
          form.Text(kF3, (xO + xP) / 2, y - 50, speed, HAlign::Centre);
      }
      for (int part = 0; part < 3; ++part)
        form.Text(kF3, xP + 300, y - 50 - part * 400, FieldAtSeparator(remark, "{{CRLF}}", part));
      if (FieldAt(values, '|', 4) == "0") {
        surface.MoveTo({x0 + 200, y - 250});
        surface.LineTo({xP - 200, y - 250});
      }
      y -= ReportLineHeight(line);
    }
  }

  // The sum row.
  form.HLine(x0, x9, yR);
  form.VLine(xN, yR, yR - 500);
  form.VLine(xO, yR, yR - 500);
  form.Label(xa, yR, sectionEnd ? "Teilstrecke Summe p²:"_cp1252 : "Zwischensumme p²:"_cp1252);
  const int sum = ParseLeadingInt(page.Get("SUMMEPQ"));
  if (sum >= 0 && evaluated) form.Value((xN + xO) / 2, yR, FormatInt(sum), HAlign::Centre);
  if (deduction && sectionEnd && evaluated) {
    std::string label = "Abzug [";
    label += source.currency;
    label += "]: ";
    form.Label(xO + 300, yR, label);
    form.Value(xO + 2600, yR, page.Get("ABZUG"));
  }
  form.HLine(x0, x9, yR - 500);
  int y = yR - 500;

  if (lastPage) {
    form.Title(xa, y, "Gesamtstrecke:");
    std::string totals;
    const int total = ParseLeadingInt(page.Get("SUMMEPQGES"));
    if (total >= 0) {
      totals += "∑ p² [mm]: ";
      totals += FormatInt(total);
      totals += "       ";
    }
    totals += "∑ Abzüge [";
    totals += Cp1252ToUtf8(source.currency);
    totals += "]: ";
    totals += Cp1252ToUtf8(page.Get("ABZUGGES"));
    totals += "       ";
    surface.SetFont(kF3);
    surface.SetTextAlign({HAlign::Left, VAlign::Top});
    surface.TextOutUtf8({xL + 100, y - 51}, totals);
    const auto statistics = StoredWholeRouteStatistics(state);
    std::string speed = "v [km/h]: ";
    speed += statistics[0];
    if (showVarK) {
      speed += "       VarK [%]: ";
      speed += statistics[2];
    }
    form.LabelWithBar(kF3, xL + 8010, y - 51, speed, 0);
    form.HeavyFrame(x0, y, x9, y - 500);
    y -= 500;
  }

  if (sectionEnd) {
    const struct {
      const char* label;
      int name;
      int date;
    } signatures[] = {{"Prüfung durchgeführt, Institution:", 16, 17},
                      {"Für den Auftragnehmer:", 18, 19},
                      {"Für den Auftraggeber:", 20, 21}};
    bool first = true;
    for (const auto& signature : signatures) {
      if (!first) y -= 750;
      first = false;
      form.Label(xa, y, Utf8ToCp1252(signature.label));
      form.Label(xm + 5500, y, "Datum:");
      y -= 500;
      form.Value(xa, y, field(signature.name));
      form.Value(xm + 5500, y, field(signature.date));
    }
  }
}

}  // namespace rilvex
