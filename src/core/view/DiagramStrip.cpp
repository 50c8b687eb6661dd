#include "view/DiagramStrip.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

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

// "%s %.1fmm|%s %dcm" of a section beside a boundary.
std::string BoundaryLabel(const ABSCHNITT& s, const LanguageTable& language) {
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

struct TextBoxItem {  // TEXTBOX
  int station;
  std::string_view text;
  int group;
  int freeText;  // its index among the free texts; -1 for a measurement comment
};

// The value labels at the left of a strip; the station labels below it follow in it.
const Font& ValueLabelFont(int zoomLevel) {
  return StripFont(zoomLevel == 3 || zoomLevel == 4 ? 2 : zoomLevel == 5 ? 1 : 3);
}

constexpr int kTextGap = 50;
constexpr std::string_view kSpeedTitle = "Geschwindigkeit [km/h]";
constexpr std::string_view kStationTitle = "Station [km]";  // 0.5 mm between texts that would otherwise touch

// The station a strip from a ends at: one strip length on in drive direction.
int StripEnd(const ViewState& view, int a, int direction) {
  return static_cast<int>(std::clamp<long long>(
      static_cast<long long>(a) + static_cast<long long>(view.StripLength()) * direction, INT_MIN,
      INT_MAX));
}

}  // namespace

void PrepareDiagramStrip(CRilvexDoc& doc, const ViewState& view, ApplicationContext& app, int a) {
  ExceedanceList& exceedances = doc.Exceedances();
  const int page = view.CurrentPage();
  if (page == 1 && app.exceedancePagesPending) {
    for (int i = 0; i < exceedances.Count(); ++i) {
      const double distance = std::fabs(static_cast<double>(exceedances.At(i).station) - a);
      exceedances.SetPage(i, TruncateToInt(distance / 3000.0) + 1);
    }
    app.exceedancePagesPending = false;
  }
  if (page != 1) app.exceedancePagesPending = true;

  CBearbeitungsstand& state = doc.EditState();
  if (!IsValidLengthScale(state.LengthScale())) state.SetLengthScale(400);

  // Every exceedance the strip marks, both ends included, is on this page; one at the
  // strip's end is marked again by the next strip and ends up with its page.
  const int e = StripEnd(view, a, doc.Drive().IsAscending() ? 1 : -1);
  const int lo = std::min(a, e);
  const int hi = std::max(a, e);
  const auto [first, end] = exceedances.PositionsBetween(lo, hi);
  for (int i = first; i < end; ++i) exceedances.SetPage(i, page);
}

void PrepareDiagramPage(CRilvexDoc& doc, const ViewState& view, ApplicationContext& app, int page) {
  const int direction = doc.Drive().IsAscending() ? 1 : -1;
  for (const StripPlacement& strip : view.PageStrips(page, direction))
    PrepareDiagramStrip(doc, view, app, strip.start);
}

// Everything a strip is drawn from, worked out once at its start.
struct DiagramRenderer::Strip {
  const CRilvexDoc& doc;
  const CMessFahrtDaten& drive;
  const FahrtEinstellungen& settings;
  int a;  // start and end station in drive direction
  int e;
  int lo;  // the same in increasing order
  int hi;
  int w;  // plot width and height
  int h;
  int t;  // tick length
  bool ascending;
  bool showSpeed;
  bool twoPerPage;
  Colour textColour;  // the surface's text colour when the strip began

  // Half-open: a station at the strip's end belongs to the next strip.
  bool Inside(int s) const { return lo <= s && s < hi; }
};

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

void DiagramRenderer::DrawPage(DrawingSurface& surface, const CRilvexDoc& doc, int page,
                               Point origin) {
  const Point previous = surface.WindowOrigin();
  const CMessFahrtDaten& drive = doc.Drive();
  const int direction = drive.IsAscending() ? 1 : -1;
  const int h = view_.Scaled(3200);
  hitMap_.Clear();
  drawnFreeTexts_.clear();
  // Labels stagger within a page only: a page must look the same whatever was drawn
  // before it, on screen or on paper.
  boundaryLevel_ = 0;
  previousBoundary_ = 0;
  std::optional<int> above;  // the offset of the strip above
  for (const StripPlacement& strip : view_.PageStrips(page, direction)) {
    // Section labels keep below the station labels of the strip above.
    labelRoom_ = INT_MAX;
    if (above) {
      const int labelsDepth = 2 * view_.Scaled(100) + 400 + ValueLabelFont(view_.ZoomLevel()).height;
      labelRoom_ = strip.offsetY - *above - h - labelsDepth - kTextGap;
    }
    above = strip.offsetY;
    surface.SetWindowOrigin({previous.x - origin.x, previous.y - origin.y + strip.offsetY});
    DrawStrip(surface, strip.start, doc, h, strip.firstOfPage, strip.twoPerPage);
  }
  labelRoom_ = INT_MAX;
  surface.SetWindowOrigin(previous);
}

void DiagramRenderer::DrawStrip(DrawingSurface& surface, int a, const CRilvexDoc& doc, int h,
                                bool firstOfPage, bool twoPerPage) {
  const SurfaceStateGuard guard(surface);
  const CMessFahrtDaten& drive = doc.Drive();
  const FahrtEinstellungen& settings = doc.EditState().Settings();
  const bool ascending = drive.IsAscending();
  const int e = StripEnd(view_, a, ascending ? 1 : -1);
  const Strip strip{.doc = doc,
                    .drive = drive,
                    .settings = settings,
                    .a = a,
                    .e = e,
                    .lo = std::min(a, e),
                    .hi = std::max(a, e),
                    .w = view_.Scaled(25000),
                    .h = h,
                    .t = view_.Scaled(100),
                    .ascending = ascending,
                    .showSpeed = drive.HasSpeedValues() && settings.DisplaySpeed(),
                    .twoPerPage = twoPerPage,
                    .textColour = surface.State().textColour};

  // Labels overlap the grid and each other a little; none may blank out another.
  surface.SetBackgroundMode(BackgroundMode::Transparent);
  MoveToPlotArea(surface, strip);
  axes_ = MakeStripAxes(strip.a, strip.e, strip.w, strip.h);
  DrawClickBand(surface, strip);
  const std::vector<ABSCHNITT>& sections = sections_.For(doc.EditState());
  const std::vector<LimitLine> limitLines = DrawSectionRasters(surface, strip, sections);
  DrawSectionBoundaries(surface, strip, sections);
  DrawExcludedRanges(surface, strip);
  DrawValueGrid(surface, strip);
  DrawZeroLine(surface, strip);
  DrawStationAxis(surface, strip);
  for (const LimitLine& line : limitLines) {
    if (line.limit != 0)
      DrawLimitLine(surface, axes_, line.from, line.to, line.limit, SettingPen(settings, 2));
  }
  if (firstOfPage && app_.printJobRunning) {
    int y = -strip.h - 400;
    if (strip.showSpeed) {
      // Below the speed axis's title, which stands beside it.
      const SurfaceStateGuard measure(surface);
      surface.SetFont(StripFont(4));
      const int titleBottom = -strip.h / 2 - surface.TextExtent(kSpeedTitle).width / 2;
      y = std::min(y, titleBottom - kTextGap - ImprintLineLength(surface, app_) / 2);
    }
    DrawImprintLine(surface, app_, strip.w + 1200, y, false, 1);
  }
  DrawAxisTitles(surface, strip);
  DrawRangeTexts(surface, strip);
  DrawTextBoxes(surface, strip);
  DrawCurves(surface, strip);
  DrawExceedanceMarks(surface, strip);
  // The guard restores the origin and everything else.
}

// The plot area's top-left corner becomes (0, 0); the hit map learns where it lies.
void DiagramRenderer::MoveToPlotArea(DrawingSurface& surface, const Strip& strip) {
  surface.OffsetWindowOrigin(-view_.Scaled(1100), view_.Scaled(600));
  const Point origin = surface.WindowOrigin();
  hitMap_.Register({-origin.x, -origin.y, strip.w - origin.x, -strip.h - origin.y}, strip.a,
                   strip.e);
}

// The band between the last two clicks, on screen only.
void DiagramRenderer::DrawClickBand(DrawingSurface& surface, const Strip& strip) const {
  const CFifo& clicks = strip.doc.Clicks();
  if (app_.printJobRunning || clicks.Entry(0).empty()) return;
  const int p0 = ParseLeadingInt(clicks.Entry(0));
  const int p1 = clicks.Entry(1).empty() ? p0 : ParseLeadingInt(clicks.Entry(1));
  int s1 = std::min(p0, p1);
  int s2 = std::max(p0, p1);
  if (!strip.Inside(s1) && !strip.Inside(s2) && !(s1 <= strip.lo && strip.hi <= s2)) return;
  s1 = std::clamp(s1, strip.lo, strip.hi);
  s2 = std::clamp(s2, strip.lo, strip.hi);
  const int x1 = axes_.X(s1);
  int x2 = axes_.X(s2);
  if (x1 == x2) x2 = x1 + 10;
  const SurfaceStateGuard band(surface);
  surface.SetPen({PenStyle::Invisible, 0, kBlack});
  surface.SetBrush({BrushStyle::Solid, kSelectionColour});
  surface.Rectangle({x1, axes_.ValueY(-4.8), x2, axes_.ValueY(24.8)});
}

// The 2 m raster of every evaluated section in the strip when the view shows it; the
// sections' limit lines, drawn later over the grid.
std::vector<DiagramRenderer::LimitLine> DiagramRenderer::DrawSectionRasters(
    DrawingSurface& surface, const Strip& strip, const std::vector<ABSCHNITT>& sections) const {
  std::vector<LimitLine> limitLines;
  for (const std::size_t k : sections_.Touching(strip.lo, strip.hi)) {
    const ABSCHNITT& s = sections[k];
    const int smin = std::min(s.start, s.end);
    const int smax = std::max(s.start, s.end);
    const int os = std::max(smin, strip.lo);
    const int oe = std::min(smax, strip.hi);
    limitLines.push_back({os, oe, s.limit});
    if (s.limit > 0 && view_.Grid2m()) {
      const int phase =
          static_cast<int>((strip.ascending ? std::llabs(static_cast<long long>(smin) - os)
                                            : std::llabs(static_cast<long long>(smax) - oe)) %
                           20);
      const int half = static_cast<int>(std::llabs(static_cast<long long>(s.start) - os) % 20 / 10);
      DrawRaster(surface, axes_, os, oe, phase, half, strip.ascending);
    }
  }
  return limitLines;
}

// A mark at every section start in the strip with the limit and lane width of the
// sections on either side; close marks on pages of two strips climb in steps.
void DiagramRenderer::DrawSectionBoundaries(DrawingSurface& surface, const Strip& strip,
                                            const std::vector<ABSCHNITT>& sections) {
  // Labels by station, looked up once and through the index: hand-edited sections may
  // share a start by the thousand.
  std::unordered_map<int, std::string> boundaryLabels;
  auto label = [&](int station) -> const std::string& {
    auto [it, added] = boundaryLabels.try_emplace(station);
    if (!added) return it->second;
    const std::vector<std::size_t> holding = sections_.Touching(station, station);
    if (!holding.empty()) it->second = BoundaryLabel(sections[holding.front()], app_.language);
    return it->second;
  };
  // The station labels of the strip above, as far as they reach across: this strip's
  // own, one strip length on, are as wide.
  std::vector<std::pair<int, int>> above;
  boundaryBars_.clear();
  if (labelRoom_ != INT_MAX) {
    const SurfaceStateGuard measure(surface);
    surface.SetFont(ValueLabelFont(view_.ZoomLevel()));
    for (const auto& [x, text] : StationLabels(strip)) {
      const int w = surface.TextExtent(text).width;
      above.emplace_back(x - w / 2 - kTextGap, x + w / 2 + kTextGap);
    }
  }
  for (const std::size_t i : sections_.StartingIn(strip.lo, strip.hi)) {
    const int d = sections[i].start;
    if (!strip.Inside(d)) continue;
    if (static_cast<long long>(d) - previousBoundary_ > 70 || boundaryLevel_ >= 6)
      boundaryLevel_ = 0;
    const int base = strip.twoPerPage ? 500 + boundaryLevel_ * 450 : 500;
    ++boundaryLevel_;
    previousBoundary_ = d;
    const std::string& before = label(d - 1);
    const std::string& after = label(d + 1);
    boundaryBars_.push_back(DrawBoundaryMark(surface, axes_, view_.ZoomLevel(), d, base, strip.h,
                                             strip.ascending ? before : after,
                                             strip.ascending ? after : before, labelRoom_, above));
  }
}

// Ranges taken out of the evaluation, hatched.
void DiagramRenderer::DrawExcludedRanges(DrawingSurface& surface, const Strip& strip) const {
  const SurfaceStateGuard hatch(surface);
  surface.SetPen({PenStyle::Invisible, 0, kBlack});
  surface.SetBrush({BrushStyle::BackwardDiagonalHatch, kExcludedColour});
  const ExcludedRanges& excluded = strip.doc.Excluded();
  // Ranges that overlap are drawn as the stretch they cover together: the same hatch,
  // without drawing a strip once for every range nested in it.
  const std::vector<std::pair<int, int>>& merged = excluded.MergedWhereOverlapping();
  if (!merged.empty()) {
    auto it = std::lower_bound(merged.begin(), merged.end(), strip.lo,
                               [](const auto& span, int lo) { return span.second < lo; });
    for (; it != merged.end() && it->first <= strip.hi; ++it) {
      const int from = std::clamp(it->first, strip.lo, strip.hi);
      const int to = std::clamp(it->second, strip.lo, strip.hi);
      if (from == to) continue;
      surface.Rectangle({axes_.X(from), axes_.ValueY(-4.8), axes_.X(to), axes_.ValueY(24.8)});
    }
    return;
  }
  for (const std::size_t k : excluded.Touching(strip.lo, strip.hi)) {
    const BEREICH_OHNE_ERKENNUNG_DATEN& r = excluded.Ranges()[k];
    const int from = std::clamp(r.start, strip.lo, strip.hi);
    const int to = std::clamp(r.end, strip.lo, strip.hi);
    if (from == to) continue;
    surface.Rectangle({axes_.X(from), axes_.ValueY(-4.8), axes_.X(to), axes_.ValueY(24.8)});
  }
}

// The value grid with the values left and the speeds right. Leaves the grid pen and
// right/top alignment selected.
void DiagramRenderer::DrawValueGrid(DrawingSurface& surface, const Strip& strip) const {
  const int zoomLevel = view_.ZoomLevel();
  surface.SetPen(SettingPen(strip.settings, 0));
  surface.SetTextAlign({HAlign::Right, VAlign::Top});
  surface.SetFont(ValueLabelFont(zoomLevel));
  double speedLabel = 12.0;
  for (int step = 0; step <= 6; ++step, speedLabel -= 2.0) {
    const double v = -5.0 + 5.0 * step;
    const int y = axes_.ValueY(v);
    surface.MoveTo({-strip.t, y});
    surface.LineTo({strip.w, y});
    surface.SetTextColour(strip.textColour);
    surface.TextOut({-2 * strip.t, y + 150}, FormatDecimal(v, 1));
    if (strip.showSpeed && speedLabel < 12.0) {
      surface.SetTextColour(strip.settings.Farbe(8));
      surface.TextOut({strip.w + 6 * strip.t, y + 150}, FormatDecimal(speedLabel, 1));
    }
  }
  surface.SetTextColour(strip.textColour);
}

// The zero line in its own pen; the grid pen again after it.
void DiagramRenderer::DrawZeroLine(DrawingSurface& surface, const Strip& strip) const {
  surface.SetPen(SettingPen(strip.settings, 1));
  surface.MoveTo({-strip.t, axes_.ValueY(0.0)});
  surface.LineTo({strip.w, axes_.ValueY(0.0)});
  surface.SetPen(SettingPen(strip.settings, 0));
}

// Station ticks and kilometre labels in the grid pen, one tick step of the length
// scale apart.
std::vector<std::pair<int, std::string>> DiagramRenderer::StationLabels(const Strip& strip) const {
  const int n = DrawnLengthScale(strip.doc.EditState());
  int k = 0;
  for (const LengthScale& scale : LengthScales()) {
    if (scale.n == n) k = scale.tickStep / 10;
  }
  const int signedK = strip.ascending ? k : -k;
  const int w = strip.w;
  const int p = std::abs(w / ((n / 4) / signedK));
  std::vector<std::pair<int, std::string>> labels;
  for (int i = 0; p > 0 && static_cast<long long>(i) * p <= w; ++i) {
    const double km = (strip.a / 10 + static_cast<double>(i) * signedK) / 1000.0;
    labels.emplace_back(i * p, ReplaceAll(FormatDecimal(km, 4), ".", ","));
  }
  return labels;
}

void DiagramRenderer::DrawStationAxis(DrawingSurface& surface, const Strip& strip) const {
  const int h = strip.h;
  const int t = strip.t;
  surface.SetTextAlign({HAlign::Left, VAlign::Top});
  surface.TextOut({-800, -h - 2 * t}, kStationTitle);
  surface.SetTextAlign({HAlign::Centre, VAlign::Top});
  for (const auto& [x, text] : StationLabels(strip)) {
    surface.MoveTo({x, 0});
    surface.LineTo({x, -h - t});
    surface.TextOut({x, -h - 2 * t - 400}, text);
  }
}

void DiagramRenderer::DrawAxisTitles(DrawingSurface& surface, const Strip& strip) const {
  // The turned title stands left of the value labels: moved left as far as the strip's
  // slot allows, and shrunk where even that is too narrow.
  surface.SetFont(ValueLabelFont(view_.ZoomLevel()));
  int widest = 0;
  for (int step = 0; step <= 6; ++step)
    widest = std::max(widest, surface.TextExtent(FormatDecimal(-5.0 + 5.0 * step, 1)).width);
  const int labelsLeft = -2 * strip.t - widest - kTextGap;
  Font title = StripFont(4);
  int x = 380 - view_.Scaled(1100);
  if (x + title.height > labelsLeft) {
    x = std::max(-view_.Scaled(1100), labelsLeft - title.height);
    title.height = std::max(1, std::min(title.height, labelsLeft - x));
  }
  surface.SetFont(title);
  surface.SetTextAlign({HAlign::Centre, VAlign::Top});
  surface.TextOut({x, -strip.h / 2}, app_.language.Lookup("PLOTPAGE_Y_AXIS"));
  surface.SetFont(StripFont(4));
  if (strip.showSpeed) {
    surface.SetTextColour(strip.settings.Farbe(8));
    surface.TextOut({strip.w + view_.Scaled(1000), -strip.h / 2}, kSpeedTitle);
    surface.SetTextColour(strip.textColour);
  }
}

// Range texts: flags at their ends, a bar between, the box over the part that starts
// in this strip.
void DiagramRenderer::DrawRangeTexts(DrawingSurface& surface, const Strip& strip) const {
  const int yb = axes_.ValueY(-3.1);
  const int yZero = axes_.ValueY(0.0);
  const int xa = axes_.X(strip.a);
  const int xe = axes_.X(strip.e);
  for (const BEREICHSTEXTDATEN& r : strip.doc.RangeTexts()) {
    const bool sIn = strip.Inside(r.from);
    const bool fIn = strip.Inside(r.to);
    if (!((!r.text.empty() && sIn) || fIn)) continue;
    const Colour c = GroupColour(strip.settings, r.group);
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
    DrawRangeTextBox(surface, r.text, c, BoxFont(), mid, axes_.ValueY(-3.6), xe + 300,
                     view_.Zoom());
  }
}

// Text boxes at measurement comments and free texts, placed in drive direction.
// Leaves the white brush selected.
void DiagramRenderer::DrawTextBoxes(DrawingSurface& surface, const Strip& strip) {
  std::vector<TextBoxItem> boxes;
  for (const std::vector<TEXTDATEN>* list : {&strip.doc.StarTexts(), &strip.doc.FreeTexts()}) {
    const bool free = list == &strip.doc.FreeTexts();
    for (std::size_t i = 0; i < list->size(); ++i) {
      const TEXTDATEN& text = (*list)[i];
      if (!text.text.empty() && strip.Inside(text.station))
        boxes.push_back({text.station, text.text, text.group, free ? static_cast<int>(i) : -1});
    }
  }
  const bool ascending = strip.ascending;
  std::stable_sort(boxes.begin(), boxes.end(), [ascending](const auto& l, const auto& r) {
    return ascending ? l.station < r.station : l.station > r.station;
  });
  surface.SetBrush({BrushStyle::Solid, kWhite});
  placer_.Reset(axes_.X(strip.a) - 50, axes_.X(strip.e) + 200, view_.Zoom());
  const int yZero = axes_.ValueY(0.0);
  const Point origin = surface.WindowOrigin();
  for (const TextBoxItem& box : boxes) {
    const std::optional<Rect> drawn =
        DrawTextBox(surface, placer_, box.text, GroupColour(strip.settings, box.group), BoxFont(),
                    axes_.X(box.station), yZero, view_.Zoom());
    if (drawn && box.freeText >= 0) {
      // Kept in the page's coordinates, as the hit map keeps the strips.
      drawnFreeTexts_.push_back({{drawn->left - origin.x, drawn->top - origin.y,
                                  drawn->right - origin.x, drawn->bottom - origin.y},
                                 box.freeText});
    }
  }
}

std::optional<int> DiagramRenderer::FreeTextAt(int x, int y) const {
  // The box drawn last lies on top.
  for (auto box = drawnFreeTexts_.rbegin(); box != drawnFreeTexts_.rend(); ++box) {
    if (box->rect.left <= x && x <= box->rect.right && box->rect.bottom <= y &&
        y <= box->rect.top)
      return box->index;
  }
  return std::nullopt;
}

// The main drive, the comparison drives, the speed.
void DiagramRenderer::DrawCurves(DrawingSurface& surface, const Strip& strip) const {
  const FahrtEinstellungen& settings = strip.settings;
  const bool clamp = settings.CheckNegativ();
  surface.SetPen(SettingPen(settings, 3));
  DrawCurve(surface, axes_, strip.drive, strip.a, strip.e, clamp, false);
  for (int i = 0; i < 4; ++i) {
    const CMessFahrtDaten& comparison = strip.doc.Comparisons()[static_cast<std::size_t>(i)];
    if (!comparison.IsLoaded()) continue;
    surface.SetPen(SettingPen(settings, 4 + i));
    DrawCurve(surface, axes_, comparison, strip.a, strip.e, clamp, false);
  }
  if (strip.showSpeed) {
    surface.SetPen(SettingPen(settings, 8));
    DrawCurve(surface, axes_, strip.drive, strip.a, strip.e, clamp, true);
  }
}

// Exceedance marks, last first, every second close label one level higher. The list is
// sorted by PrepareDiagramStrip, so the running numbers are current.
void DiagramRenderer::DrawExceedanceMarks(DrawingSurface& surface, const Strip& strip) const {
  const ExceedanceList& exceedances = strip.doc.Exceedances();
  const std::vector<UEBERSCHREITUNG>& items = exceedances.Items();
  // Where the station axis's title stands, left below the plot.
  surface.SetFont(ValueLabelFont(view_.ZoomLevel()));
  const int stationTitleRight = -800 + surface.TextExtent(kStationTitle).width + kTextGap;
  const int stationTitleTop = -strip.h - 2 * strip.t;
  surface.SetFont(StripFont(1));
  const int labelHeight = StripFont(1).height;
  std::array<std::vector<std::pair<int, int>>, 2> onLevel;  // the labels' left and right ends
  // The section marks' bars a label on each level would meet: their caps where a cap
  // runs through the label's height, else the bar's pen.
  std::array<std::vector<std::pair<int, int>>, 2> barsOnLevel;
  for (int l = 0; l <= 1; ++l) {
    const int top = axes_.ValueY(20.0) - (l * 270 + view_.Scaled(550));
    const int bottom = top - labelHeight;
    for (const BoundaryBar& bar : boundaryBars_) {
      if (bar.top <= bottom || bar.bottom >= top) continue;
      const auto across = [&](int y) { return bottom < y && y < top; };
      const int half =
          across(bar.top) || across(bar.bottom) ? BoundaryBar::kCapHalf : BoundaryBar::kPenHalf;
      barsOnLevel[static_cast<std::size_t>(l)].emplace_back(bar.x - half, bar.x + half);
    }
  }
  int level = 0;
  int previousX = 50000;
  const auto [firstInStrip, endInStrip] = exceedances.PositionsBetween(strip.lo, strip.hi);
  for (int i = endInStrip - 1; i >= firstInStrip; --i) {
    const UEBERSCHREITUNG& u = items[static_cast<std::size_t>(i)];
    if (u.station < strip.lo || u.station > strip.hi) continue;
    const int x = axes_.X(u.station);
    const std::string note = exceedances.DiagramLabel(u.station);
    std::string label = u.considered ? "" : "(";
    label += FormatInt(u.number);
    if (!note.empty()) {
      label += ": ";
      label += note;
    }
    if (!u.considered) label += ')';
    const Colour colour = u.considered ? strip.settings.Farbe(2) : kNotConsideredColour;
    surface.SetPen(u.considered ? SettingPen(strip.settings, 2) : Pen{PenStyle::Solid, 10, colour});
    surface.SetTextColour(colour);
    surface.SetTextAlign(
        {u.considered && !note.empty() ? HAlign::Left : HAlign::Centre, VAlign::Top});
    if (static_cast<long long>(previousX) - x > 200LL * static_cast<long long>(label.size()))
      level = 0;
    else
      level = level == 0 ? 1 : 0;
    const int previousLineX = previousX;
    previousX = x;
    int yl = axes_.ValueY(20.0) - (level * 270 + view_.Scaled(550));
    const int labelWidth = surface.TextExtent(label).width;
    int anchor = note.empty() ? x : x - 80;
    int labelLeft = u.considered && !note.empty() ? anchor : anchor - labelWidth / 2;
    // Under the title "Station [km]": moved right of it.
    if (labelLeft < stationTitleRight && yl - labelHeight < stationTitleTop + kTextGap) {
      anchor += stationTitleRight - labelLeft;
      labelLeft = stationTitleRight;
    }
    // Close labels: on the level the rule gives, else on the other one, else moved aside
    // in the order they come until they meet none of its level.
    const auto meetingIn = [&](const auto& boxes, int left) -> const std::pair<int, int>* {
      for (const auto& box : boxes)
        if (left < box.second + kTextGap && box.first < left + labelWidth + kTextGap) return &box;
      return nullptr;
    };
    const auto meeting = [&](int l, int left) -> const std::pair<int, int>* {
      const auto* box = meetingIn(onLevel[static_cast<std::size_t>(l)], left);
      return box ? box : meetingIn(barsOnLevel[static_cast<std::size_t>(l)], left);
    };
    const int shiftedFrom = labelLeft;
    // A section mark's bar or cap: the label just past it, to the nearer side, and on
    // that way past any further one.
    int side = 0;
    for (const std::pair<int, int>* bar =
             meetingIn(barsOnLevel[static_cast<std::size_t>(level)], labelLeft);
         bar; bar = meetingIn(barsOnLevel[static_cast<std::size_t>(level)], labelLeft)) {
      const int right = bar->second + kTextGap;
      const int left = bar->first - kTextGap - labelWidth;
      if (side == 0) side = right - labelLeft <= labelLeft - left ? 1 : -1;
      labelLeft = side > 0 ? right : left;
    }
    if (meeting(level, labelLeft) && !meeting(1 - level, labelLeft)) {
      level = 1 - level;
      yl = axes_.ValueY(20.0) - (level * 270 + view_.Scaled(550));
    }
    for (const std::pair<int, int>* box = meeting(level, labelLeft); box;
         box = meeting(level, labelLeft))
      labelLeft = x <= previousLineX ? box->first - kTextGap - labelWidth : box->second + kTextGap;
    anchor += labelLeft - shiftedFrom;
    onLevel[static_cast<std::size_t>(level)].emplace_back(labelLeft, labelLeft + labelWidth);
    surface.MoveTo({x, axes_.ValueY(u.value / 10.0 + 1.0)});
    surface.LineTo({x, yl});
    surface.TextOut({anchor, yl}, label);
  }
}

}  // namespace rilvex
