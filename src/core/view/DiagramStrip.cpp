#include "view/DiagramStrip.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "evaluation/Abschnitte.h"
#include "text/Numbers.h"
#include "text/StringUtil.h"
#include "view/SheetBlocks.h"

namespace rilvex {

namespace {

Pen SettingPen(const FahrtEinstellungen& settings, int k) {
  return {PenStyle::Solid, settings.Dicke(k), settings.Farbe(k)};
}

Colour GroupColour(const FahrtEinstellungen& settings, int group) {
  return settings.TextFarbe(group >= 0 && group <= 5 ? group : 0);
}

// "%s %.1fmm|%s %dcm" of the section containing the station; empty when none does.
std::string BoundaryLabel(const std::vector<ABSCHNITT>& sections, int station,
                          const LanguageTable& language) {
  for (const ABSCHNITT& s : sections) {
    if (station < std::min(s.start, s.end) || station > std::max(s.start, s.end)) continue;
    std::string label = language.Lookup("PLOTPAGE_REQUIREMENT_SECTION_SEPARATOR");
    label += ' ';
    AppendDecimal(label, s.limit / 10.0, 1);
    label += "mm|";
    label += language.Lookup("PLOTPAGE_LANE_WIDTH_SECTION_SEPARATOR");
    label += ' ';
    label += FormatInt(s.width);
    label += "cm";
    return label;
  }
  return {};
}

struct LimitLine {  // GRENZWERTLINIE
  int from;
  int to;
  int limit;
};

struct TextBoxItem {  // TEXTBOX
  int station;
  std::string_view text;
  int group;
};

}  // namespace

const Font& DiagramRenderer::BoxFont() const {
  switch (view_.ZoomLevel()) {
    case 2:
      return StripFont(7);
    case 3:
      return StripFont(6);
    case 4:
    case 5:
      return StripFont(5);
    default:
      return StripFont(8);
  }
}

void DiagramRenderer::DrawPage(DrawingSurface& surface, CRilvexDoc& doc, int page, Point origin) {
  const Point previous = surface.WindowOrigin();
  const CMessFahrtDaten& drive = doc.Drive();
  const int direction = drive.IsAscending() ? 1 : -1;
  const int h = view_.Scaled(3200);
  hitMap_.Clear();
  for (const StripPlacement& strip : view_.PageStrips(page, direction)) {
    surface.SetWindowOrigin({previous.x - origin.x, previous.y - origin.y + strip.offsetY});
    DrawStrip(surface, strip.start, doc, h, strip.firstOfPage, strip.twoPerPage);
  }
  surface.SetWindowOrigin(previous);
}

void DiagramRenderer::DrawStrip(DrawingSurface& surface, int a, CRilvexDoc& doc, int h,
                                bool firstOfPage, bool twoPerPage) {
  const SurfaceStateGuard guard(surface);
  const CMessFahrtDaten& drive = doc.Drive();
  CBearbeitungsstand& state = doc.EditState();
  const FahrtEinstellungen& settings = state.Settings();
  ExceedanceList& exceedances = doc.Exceedances();
  const bool ascending = drive.IsAscending();
  const int direction = ascending ? 1 : -1;
  const double zoom = view_.Zoom();
  const int zoomLevel = view_.ZoomLevel();
  const int e = static_cast<int>(std::clamp<long long>(
      static_cast<long long>(a) + static_cast<long long>(view_.StripLength()) * direction, INT_MIN,
      INT_MAX));
  const int lo = std::min(a, e);
  const int hi = std::max(a, e);
  auto inside = [&](int s) { return lo <= s && s < hi; };
  const int w = view_.Scaled(25000);
  const int t = view_.Scaled(100);

  // 1. Exceedance pages, once per visit of page 1.
  if (view_.CurrentPage() == 1 && app_.exceedancePagesPending) {
    for (int i = 0; i < exceedances.Count(); ++i) {
      const double distance = std::fabs(static_cast<double>(exceedances.At(i).station) - a);
      exceedances.SetPage(i, TruncateToInt(distance / 3000.0) + 1);
    }
    app_.exceedancePagesPending = false;
  }
  if (view_.CurrentPage() != 1) app_.exceedancePagesPending = true;

  // Labels overlap the grid and each other a little; none may blank out another.
  surface.SetBackgroundMode(BackgroundMode::Transparent);

  // 2. The plot area's top-left corner becomes (0, 0).
  surface.OffsetWindowOrigin(-view_.Scaled(1100), view_.Scaled(600));
  const Point origin = surface.WindowOrigin();
  hitMap_.Register({-origin.x, -origin.y, w - origin.x, -h - origin.y}, a, e);

  // 3. Axes.
  axes_ = MakeStripAxes(a, e, w, h);
  const bool showSpeed = drive.HasSpeedValues() && settings.DisplaySpeed();

  // 4. The band between the last two clicks, on screen only.
  const CFifo& clicks = doc.Clicks();
  if (!app_.printJobRunning && !clicks.Entry(0).empty()) {
    const int p0 = ParseLeadingInt(clicks.Entry(0));
    const int p1 = clicks.Entry(1).empty() ? p0 : ParseLeadingInt(clicks.Entry(1));
    int s1 = std::min(p0, p1);
    int s2 = std::max(p0, p1);
    if (inside(s1) || inside(s2) || (s1 <= lo && hi <= s2)) {
      s1 = std::clamp(s1, lo, hi);
      s2 = std::clamp(s2, lo, hi);
      const int x1 = axes_.X(s1);
      int x2 = axes_.X(s2);
      if (x1 == x2) x2 = x1 + 10;
      const SurfaceStateGuard band(surface);
      surface.SetPen({PenStyle::Invisible, 0, kBlack});
      surface.SetBrush({BrushStyle::Solid, kSelectionColour});
      surface.Rectangle({x1, axes_.ValueY(-4.8), x2, axes_.ValueY(24.8)});
    }
  }

  // 5. Sections: limit lines and the raster of every section in the strip, then the
  // boundaries between them.
  const std::vector<ABSCHNITT>& sections = sections_.For(state);
  std::vector<LimitLine> limitLines;
  for (const std::size_t k : sections_.Touching(lo, hi)) {
    const ABSCHNITT& s = sections[k];
    const int smin = std::min(s.start, s.end);
    const int smax = std::max(s.start, s.end);
    if (smax < lo || smin > hi) continue;
    const int os = std::max(smin, lo);
    const int oe = std::min(smax, hi);
    limitLines.push_back({os, oe, s.limit});
    if (s.limit > 0 && view_.Grid2m()) {
      const int phase =
          static_cast<int>((ascending ? std::llabs(static_cast<long long>(smin) - os)
                                      : std::llabs(static_cast<long long>(smax) - oe)) %
                           20);
      const int half = static_cast<int>(std::llabs(static_cast<long long>(s.start) - os) % 20 / 10);
      DrawRaster(surface, axes_, os, oe, phase, half, ascending);
    }
  }
  std::unordered_map<int, std::string> boundaryLabels;
  for (const std::size_t i : sections_.StartingIn(lo, hi)) {
    const int d = sections[i].start;
    if (!inside(d)) continue;
    if (static_cast<long long>(d) - previousBoundary_ > 70 || boundaryLevel_ >= 6)
      boundaryLevel_ = 0;
    const int base = twoPerPage ? 500 + boundaryLevel_ * 450 : 500;
    ++boundaryLevel_;
    previousBoundary_ = d;
    // Labels by station, looked up once and through the index: hand-edited sections may
    // share a start by the thousand.
    auto label = [&](int station) -> const std::string& {
      auto [it, added] = boundaryLabels.try_emplace(station);
      if (!added) return it->second;
      const std::vector<std::size_t> holding = sections_.Touching(station, station);
      if (!holding.empty())
        it->second = BoundaryLabel({sections[holding.front()]}, station, app_.language);
      return it->second;
    };
    const std::string& before = label(d - 1);
    const std::string& after = label(d + 1);
    DrawBoundaryMark(surface, axes_, zoomLevel, d, base, h, ascending ? before : after,
                     ascending ? after : before);
  }

  // 6. Ranges excluded from evaluation.
  {
    const SurfaceStateGuard hatch(surface);
    surface.SetPen({PenStyle::Invisible, 0, kBlack});
    surface.SetBrush({BrushStyle::BackwardDiagonalHatch, kExcludedColour});
    const ExcludedRanges& excluded = doc.Excluded();
    for (const std::size_t k : excluded.Touching(lo, hi)) {
      const BEREICH_OHNE_ERKENNUNG_DATEN& r = excluded.Ranges()[k];
      const int from = std::clamp(r.start, lo, hi);
      const int to = std::clamp(r.end, lo, hi);
      if (from == to) continue;
      surface.Rectangle({axes_.X(from), axes_.ValueY(-4.8), axes_.X(to), axes_.ValueY(24.8)});
    }
  }

  // 7. Value grid with the values left and the speeds right.
  surface.SetPen(SettingPen(settings, 0));
  surface.SetTextAlign({HAlign::Right, VAlign::Top});
  surface.SetFont(StripFont(zoomLevel == 3 || zoomLevel == 4 ? 2 : zoomLevel == 5 ? 1 : 3));
  const Colour textColour = surface.State().textColour;
  double speedLabel = 12.0;
  for (int step = 0; step <= 6; ++step, speedLabel -= 2.0) {
    const double v = -5.0 + 5.0 * step;
    const int y = axes_.ValueY(v);
    surface.MoveTo({-t, y});
    surface.LineTo({w, y});
    surface.SetTextColour(textColour);
    surface.TextOut({-2 * t, y + 150}, FormatDecimal(v, 1));
    if (showSpeed && speedLabel < 12.0) {
      surface.SetTextColour(settings.Farbe(8));
      surface.TextOut({w + 6 * t, y + 150}, FormatDecimal(speedLabel, 1));
    }
  }
  surface.SetTextColour(textColour);

  // 8. Zero line.
  surface.SetPen(SettingPen(settings, 1));
  surface.MoveTo({-t, axes_.ValueY(0.0)});
  surface.LineTo({w, axes_.ValueY(0.0)});
  surface.SetPen(SettingPen(settings, 0));

  // 9. Station axis.
  int n = state.LengthScale();
  if (!IsValidLengthScale(n)) {
    n = 400;
    state.SetLengthScale(n);
  }
  int k = 0;
  for (const LengthScale& scale : LengthScales()) {
    if (scale.n == n) k = scale.tickStep / 10;
  }
  const int signedK = k * direction;
  const int p = std::abs(w / ((n / 4) / signedK));
  surface.SetTextAlign({HAlign::Left, VAlign::Top});
  surface.TextOut({-800, -h - 2 * t}, "Station [km]");
  surface.SetTextAlign({HAlign::Centre, VAlign::Top});
  for (int i = 0; p > 0 && static_cast<long long>(i) * p <= w; ++i) {
    const int x = i * p;
    surface.MoveTo({x, 0});
    surface.LineTo({x, -h - t});
    const double km = (a / 10 + static_cast<double>(i) * signedK) / 1000.0;
    surface.TextOut({x, -h - 2 * t - 400}, ReplaceAll(FormatDecimal(km, 4), ".", ","));
  }

  // 10. Limit lines.
  for (const LimitLine& line : limitLines) {
    if (line.limit != 0)
      DrawLimitLine(surface, axes_, line.from, line.to, line.limit, SettingPen(settings, 2));
  }

  // 11. Imprint line beside the first strip of a printed page.
  if (firstOfPage && app_.printJobRunning)
    DrawImprintLine(surface, app_, w + 1200, -h - 400, false, 1);

  // 12. Axis titles.
  surface.SetFont(StripFont(4));
  surface.SetTextAlign({HAlign::Centre, VAlign::Top});
  surface.TextOut({380 - view_.Scaled(1100), -h / 2}, app_.language.Lookup("PLOTPAGE_Y_AXIS"));
  if (showSpeed) {
    surface.SetTextColour(settings.Farbe(8));
    surface.TextOut({w + view_.Scaled(1000), -h / 2}, "Geschwindigkeit [km/h]");
    surface.SetTextColour(textColour);
  }

  // 13. Range texts: flags at their ends, a bar between, the box over the part that
  // starts in this strip.
  const int yb = axes_.ValueY(-3.1);
  const int yZero = axes_.ValueY(0.0);
  const int xa = axes_.X(a);
  const int xe = axes_.X(e);
  for (const BEREICHSTEXTDATEN& r : doc.RangeTexts()) {
    const bool sIn = inside(r.from);
    const bool fIn = inside(r.to);
    if (!((!r.text.empty() && sIn) || fIn)) continue;
    const Colour c = GroupColour(settings, r.group);
    const SurfaceStateGuard range(surface);
    surface.SetPen({PenStyle::Solid, 10, c});
    surface.SetBrush({BrushStyle::Solid, c});
    const int xs = axes_.X(r.from);
    const int xf = axes_.X(r.to);
    const int flag = view_.Scaled(80);
    if (sIn) {
      const Point triangle[] = {{xs, yb}, {xs, yZero}, {xs + flag, yb}};
      surface.Polygon(triangle);
    }
    if (fIn) {
      const Point triangle[] = {{xf, yb}, {xf, yZero}, {xf - flag, yb}};
      surface.Polygon(triangle);
    }
    int mid = 0;
    if (sIn && fIn) {
      surface.MoveTo({xf, yb});
      surface.LineTo({xs, yb});
      mid = (xs + xf) / 2;
    } else if (sIn) {
      surface.MoveTo({xs, yb});
      surface.LineTo({xe + 200, yb});
      surface.LineTo({xe + 100, yb + 100});
      surface.MoveTo({xe + 200, yb});
      surface.LineTo({xe + 100, yb - 100});
      mid = (xs + xe) / 2;
    } else {
      surface.MoveTo({xf, yb});
      surface.LineTo({xa - 200, yb});
      surface.LineTo({xa - 100, yb + 100});
      surface.MoveTo({xa - 200, yb});
      surface.LineTo({xa - 100, yb - 100});
      continue;
    }
    surface.MoveTo({mid, yb});
    surface.LineTo({mid, axes_.ValueY(-5.1)});
    DrawRangeTextBox(surface, r.text, c, BoxFont(), mid, axes_.ValueY(-3.6), xe + 300, zoom);
  }

  // 14. Text boxes at measurement comments and free texts, in drive direction.
  std::vector<TextBoxItem> boxes;
  for (const std::vector<TEXTDATEN>* list : {&doc.StarTexts(), &doc.FreeTexts()}) {
    for (const TEXTDATEN& text : *list) {
      if (!text.text.empty() && inside(text.station))
        boxes.push_back({text.station, text.text, text.group});
    }
  }
  std::stable_sort(boxes.begin(), boxes.end(), [ascending](const auto& l, const auto& r) {
    return ascending ? l.station < r.station : l.station > r.station;
  });
  surface.SetBrush({BrushStyle::Solid, kWhite});
  placer_.Reset(xa - 50, xe + 200, zoom);
  for (const TextBoxItem& box : boxes) {
    DrawTextBox(surface, placer_, box.text, GroupColour(settings, box.group), BoxFont(),
                axes_.X(box.station), yZero, zoom);
  }

  // 15. Curves: the main drive, the comparison drives, the speed.
  const bool clamp = settings.CheckNegativ();
  surface.SetPen(SettingPen(settings, 3));
  DrawCurve(surface, axes_, drive, a, e, clamp, false);
  for (int i = 0; i < 4; ++i) {
    const CMessFahrtDaten& comparison = doc.Comparisons()[static_cast<std::size_t>(i)];
    if (!comparison.IsLoaded()) continue;
    surface.SetPen(SettingPen(settings, 4 + i));
    DrawCurve(surface, axes_, comparison, a, e, clamp, false);
  }
  if (showSpeed) {
    surface.SetPen(SettingPen(settings, 8));
    DrawCurve(surface, axes_, drive, a, e, clamp, true);
  }

  // 16. Exceedance marks, last first, every second close label one level higher.
  surface.SetFont(StripFont(1));
  int level = 0;
  int previousX = 50000;
  const auto [firstInStrip, endInStrip] = exceedances.PositionsBetween(lo, hi);
  for (int i = endInStrip - 1; i >= firstInStrip; --i) {
    const UEBERSCHREITUNG u = exceedances.At(i);
    if (u.station < lo || u.station > hi) continue;
    const int x = axes_.X(u.station);
    const std::string note = exceedances.DiagramLabel(u.station);
    std::string label = u.considered ? "" : "(";
    label += FormatInt(u.number);
    if (!note.empty()) {
      label += ": ";
      label += note;
    }
    if (!u.considered) label += ')';
    const Colour colour = u.considered ? settings.Farbe(2) : kNotConsideredColour;
    surface.SetPen(u.considered ? SettingPen(settings, 2) : Pen{PenStyle::Solid, 10, colour});
    surface.SetTextColour(colour);
    surface.SetTextAlign(
        {u.considered && !note.empty() ? HAlign::Left : HAlign::Centre, VAlign::Top});
    if (static_cast<long long>(previousX) - x > 200LL * static_cast<long long>(label.size()))
      level = 0;
    else
      level = level == 0 ? 1 : 0;
    previousX = x;
    const int yl = axes_.ValueY(20.0) - (level * 270 + view_.Scaled(550));
    surface.MoveTo({x, axes_.ValueY(u.value / 10.0 + 1.0)});
    surface.LineTo({x, yl});
    surface.TextOut({note.empty() ? x : x - 80, yl}, label);
    exceedances.SetPage(i, view_.CurrentPage());
  }
  // 17. The guard restores the origin and everything else.
}

}  // namespace rilvex
