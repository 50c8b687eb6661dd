#include "view/DiagramStrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "support/DriveBuilder.h"
#include "support/RecordingSurface.h"
#include "view/PrintedSheet.h"

namespace rilvex {
namespace {

using testing::RecordedCall;
using testing::RecordingSurface;

// A document over a straight drive from `first` to `last` (1 dm apart), drawn at zoom
// level 5 (factor 1.0) and the length scale 1 : n.
struct Fixture {
  CRilvexDoc doc;
  ViewState view;
  ApplicationContext app;
  DiagramRenderer renderer{view, app};

  Fixture(int first, int last, int n) {
    testing::DriveBuilder()
        .Range(first, last, first < last ? 1 : -1)
        .Each([](MESSUNG& m, std::size_t) { m.value = 10; })
        .Into(doc.Drive());
    doc.EditState().SetLengthScale(n);
    view.SetZoomLevel(5);
    view.Layout(doc.Drive(), DrawnLengthScale(doc.EditState()));
  }
  // A strip as the view shows it: prepared on the current page, then drawn.
  void Draw(RecordingSurface& surface, int a, bool twoPerPage = false) {
    PrepareDiagramStrip(doc, view, app, a);
    renderer.DrawStrip(surface, a, doc, view.Scaled(3200), true, twoPerPage);
  }
  void DrawPage(RecordingSurface& surface, int page) {
    PrepareDiagramPage(doc, view, app, page);
    renderer.DrawPage(surface, doc, page, {0, 0});
  }
};

std::vector<std::string> Texts(const RecordingSurface& surface, Colour colour) {
  std::vector<std::string> out;
  for (const auto& call : surface.CallsOf("TextOut"))
    if (call.state.textColour == colour) out.push_back(call.text);
  return out;
}

TEST(DiagramStrip, StationAxisAndRestoredState) {
  Fixture f(10000, 11000, 123);  // not a scale: 1 : 400 is used and stored
  RecordingSurface surface;
  f.Draw(surface, 10000);
  EXPECT_EQ(f.doc.EditState().LengthScale(), 400);
  EXPECT_EQ(surface.State(), SurfaceState{});
  EXPECT_EQ(surface.CallsOf("SetWindowOrigin")[0].points[0], (Point{-1100, 600}));

  std::vector<RecordedCall> labels;
  for (const auto& call : surface.CallsOf("TextOut"))
    if (call.text.find(',') != std::string::npos) labels.push_back(call);
  ASSERT_EQ(labels.size(), 11u);
  EXPECT_EQ(labels.front().text, "1,0000");
  EXPECT_EQ(labels[1].text, "1,0100");
  EXPECT_EQ(labels.back().text, "1,1000");
  EXPECT_EQ(labels[1].points[0], (Point{2500, -3200 - 200 - 400}));
  EXPECT_EQ(labels.back().points[0].x, 25000);
}

TEST(DiagramStrip, BoundariesInTheHalfOpenRange) {
  for (const bool ascending : {true, false}) {
    SCOPED_TRACE(ascending ? "ascending" : "descending");
    // Strips of 1000 dm over [10500, 11500): a boundary at 10500 is drawn, one at 11500
    // is not, whichever end the drive starts at.
    Fixture f(ascending ? 10000 : 12000, ascending ? 12000 : 10000, 400);
    f.doc.EditState().SetShownRange(ascending ? StationRange{10000, 12000}
                                              : StationRange{12000, 10000});
    f.doc.EditState().SetSectionsText(ascending
                                          ? "[10000|300|40|10|||1||||][10500|350|30|10|||1||||]"
                                            "[11500|350|20|10|||1||||]"
                                          : "[12000|300|40|10|||1||||][11500|350|30|10|||1||||]"
                                            "[10500|350|20|10|||1||||]");
    RecordingSurface surface;
    f.Draw(surface, ascending ? 10500 : 11500);
    const auto marks = Texts(surface, kBoundaryColour);
    ASSERT_EQ(marks.size(), 4u);
    if (ascending) {
      EXPECT_EQ(marks[0], "GW 4.0mm");  // left of the mark: the section before it
      EXPECT_EQ(marks[2], "GW 3.0mm");
    } else {
      // 11500 is the end of the range [10500, 11500): not drawn. Larger stations lie
      // left, so the mark at 10500 has the earlier section on its left.
      EXPECT_EQ(marks[0], "GW 3.0mm");
      EXPECT_EQ(marks[2], "GW 2.0mm");
    }
  }
}

TEST(DiagramStrip, CloseExceedanceLabelsAlternateLevels) {
  Fixture f(10000, 12500, 1000);
  for (int i = 0; i < 12; ++i) f.doc.Exceedances().Add(10500 + 10 * i, 80, 4, -1.0, 9, true);
  f.doc.Exceedances().Sort();
  f.view.SetCurrentPage(2);
  RecordingSurface surface;
  f.Draw(surface, 10000);
  std::vector<RecordedCall> labels;
  for (const auto& call : surface.CallsOf("TextOut"))
    if (call.state.font == StripFont(1) &&
        call.state.textColour == f.doc.EditState().Settings().Farbe(2))
      labels.push_back(call);
  ASSERT_EQ(labels.size(), 12u);  // from the last to the first
  const StripAxes& axes = f.renderer.Axes();
  const int level0 = axes.ValueY(20.0) - 550;
  EXPECT_EQ(labels[0].text, "12");
  EXPECT_EQ(labels[0].points[0], (Point{axes.X(10610), level0}));
  EXPECT_EQ(labels[1].points[0].y, level0 - 270);  // 100 units left: less than 2 x 200
  // Closer than two labels' width: the later ones move aside, never onto another.
  std::vector<testing::PlacedText> placed;
  for (const testing::PlacedText& t : testing::PlacedTexts(surface))
    if (std::all_of(t.text.begin(), t.text.end(), [](char c) { return c >= '0' && c <= '9'; }))
      placed.push_back(t);
  // (The two levels' cells share 30 units, their digits do not meet.)
  EXPECT_EQ(testing::OverlappingTexts(placed, 40), std::vector<std::string>{});
  for (int i = 0; i < 12; ++i) EXPECT_EQ(f.doc.Exceedances().At(i).page, 2);
}

TEST(DiagramStrip, PreparedPagesOfExceedances) {
  Fixture f(10000, 20000, 400);  // strips of 1000 dm, three to a page: page 1 to 13000
  for (const int station : {10500, 13000, 14500, 17000})
    f.doc.Exceedances().Add(station, 80, 4, -1.0, 9, true);
  auto pages = [&] {
    std::vector<int> out;
    for (int i = 0; i < f.doc.Exceedances().Count(); ++i)
      out.push_back(f.doc.Exceedances().At(i).page);
    return out;
  };
  // The first visit of page 1 estimates every page (|station - 10000| / 3000 + 1) and
  // the strips shown put their own exceedances on page 1, both ends included.
  PrepareDiagramPage(f.doc, f.view, f.app, 1);
  EXPECT_EQ(pages(), (std::vector<int>{1, 1, 2, 3}));
  // Page 1 again: no new estimate.
  f.doc.Exceedances().SetPage(3, 7);
  PrepareDiagramPage(f.doc, f.view, f.app, 1);
  EXPECT_EQ(pages(), (std::vector<int>{1, 1, 2, 7}));
  // Another page shows its own; coming back to page 1 estimates afresh.
  f.view.SetCurrentPage(2);
  PrepareDiagramPage(f.doc, f.view, f.app, 2);
  EXPECT_EQ(pages(), (std::vector<int>{1, 2, 2, 7}));
  f.view.SetCurrentPage(1);
  PrepareDiagramPage(f.doc, f.view, f.app, 1);
  EXPECT_EQ(pages(), (std::vector<int>{1, 1, 2, 3}));
}

TEST(DiagramStrip, PrintedSheetPutsItsExceedancesOnItsPage) {
  Fixture f(10000, 20000, 400);
  f.doc.Exceedances().Add(14500, 80, 4, -1.0, 9, true);
  PrintJob job;
  job.Prepare(f.view.PageCount(), 1, false);
  job.SetCurrentPage(2);
  PreparePrintedSheet(f.doc, f.view, f.app, job);
  EXPECT_EQ(f.view.CurrentPage(), 2);
  EXPECT_EQ(f.doc.Exceedances().At(0).page, 2);
  // Evaluation pages leave the diagram's pages alone.
  f.view.SetEvaluationPrintMode(true);
  job.SetCurrentPage(1);
  PreparePrintedSheet(f.doc, f.view, f.app, job);
  EXPECT_EQ(f.view.CurrentPage(), 2);
  EXPECT_EQ(f.doc.Exceedances().At(0).page, 2);
}

TEST(DiagramStrip, RangeTextOverThreeStrips) {
  Fixture f(10000, 10750, 100);  // strips of 250 dm
  f.doc.RangeTexts().push_back({10100, 10600, "Baustelle", 0});
  const Colour c = f.doc.EditState().Settings().TextFarbe(0);
  auto flagsAndBoxes = [&](int a) {
    RecordingSurface surface;
    f.Draw(surface, a);
    int flags = 0;
    for (const auto& call : surface.CallsOf("Polygon"))
      if (call.state.brush.colour == c) ++flags;
    return std::pair{flags, surface.CallsOf("DrawTextInRect").size()};
  };
  EXPECT_EQ(flagsAndBoxes(10000), (std::pair{1, std::size_t{1}}));  // start flag and box
  EXPECT_EQ(flagsAndBoxes(10250), (std::pair{0, std::size_t{0}}));  // nothing in between
  EXPECT_EQ(flagsAndBoxes(10500), (std::pair{1, std::size_t{0}}));  // end flag, no box
}

TEST(DiagramStrip, PageRegistersItsStripsAndMarksTheClickBand) {
  Fixture f(10000, 13500, 400);  // strips of 1000 dm, three to a page
  f.doc.Clicks().Push("11300");
  f.doc.Clicks().Push("11100");
  RecordingSurface surface;
  f.DrawPage(surface, 1);
  EXPECT_EQ(surface.State(), SurfaceState{});

  CGetMouseDm& hits = f.renderer.HitMap();
  EXPECT_EQ(hits.Count(), 3);
  // Plot areas start 1100 right of and 600 below each slot; slots 4600 apart.
  EXPECT_EQ(hits.HitTest(1100 + 2500, -1000), 10100);
  EXPECT_EQ(hits.HitTest(1100 + 12500, -600 - 4600 - 10), 11500);
  EXPECT_EQ(hits.HitTest(500, -1000), std::nullopt);
  EXPECT_EQ(hits.HitTest(1100 + 25000, -1000), std::nullopt);  // right edge excluded

  std::vector<RecordedCall> bands;
  for (const auto& call : surface.CallsOf("Rectangle"))
    if (call.state.brush.colour == kSelectionColour) bands.push_back(call);
  ASSERT_EQ(bands.size(), 1u);  // in the second strip only
  EXPECT_EQ(bands[0].points[0].x, 2500);
  EXPECT_EQ(bands[0].points[1].x, 7500);
  f.app.printJobRunning = true;
  RecordingSurface printed;
  f.DrawPage(printed, 1);
  for (const auto& call : printed.CallsOf("Rectangle"))
    EXPECT_NE(call.state.brush.colour, kSelectionColour);
}

TEST(DiagramStrip, FreeTextsAreFoundWhereTheirBoxesAreDrawn) {
  Fixture f(10000, 13500, 400);
  f.doc.FreeTexts() = {{10500, 0, "Schacht am rechten Fahrbahnrand, Deckel lose", 0},
                       {12500, 0, "kurz", 1}};
  f.doc.StarTexts() = {{12000, 0, "Kommentar", 0}};
  RecordingSurface surface;
  f.DrawPage(surface, 1);
  // The boxes' outlines as drawn, in page coordinates.
  std::vector<Rect> boxes;
  for (const auto& call : surface.CallsOf("Polygon")) {
    if (call.state.brush.colour != kWhite || call.points.size() != 7) continue;
    Rect r{INT_MAX, INT_MIN, INT_MIN, INT_MAX};
    for (const Point& p : call.points) {
      r.left = std::min(r.left, p.x - call.state.windowOrigin.x);
      r.right = std::max(r.right, p.x - call.state.windowOrigin.x);
      r.top = std::max(r.top, p.y - call.state.windowOrigin.y);
      r.bottom = std::min(r.bottom, p.y - call.state.windowOrigin.y);
    }
    boxes.push_back(r);
  }
  ASSERT_EQ(boxes.size(), 3u);  // in station order: long text, comment, short text
  const Rect& longBox = boxes[0];
  const int anchorX = 1100 + 500 * 25;  // station 10500 on a 25000-wide strip of 1000 dm
  // The long box reaches far from its anchor; anywhere on it finds its text.
  ASSERT_GT(longBox.right - longBox.left, 1000);
  const int midY = (longBox.top + longBox.bottom) / 2;
  for (const int x : {longBox.left + 10, (longBox.left + longBox.right) / 2, longBox.right - 10})
    EXPECT_EQ(f.renderer.FreeTextAt(x, midY), 0) << x;
  EXPECT_EQ(f.renderer.FreeTextAt((boxes[2].left + boxes[2].right) / 2, boxes[2].top - 5), 1);
  // Not beside the box, not on a comment's box, not on the anchor's station far below.
  EXPECT_EQ(f.renderer.FreeTextAt(longBox.left - 50, midY), std::nullopt);
  EXPECT_EQ(f.renderer.FreeTextAt(longBox.left + 10, longBox.top + 50), std::nullopt);
  EXPECT_EQ(f.renderer.FreeTextAt((boxes[1].left + boxes[1].right) / 2, boxes[1].top - 5),
            std::nullopt);
  EXPECT_EQ(f.renderer.FreeTextAt(anchorX, -600 - 3000), std::nullopt);
  // Another page forgets them.
  RecordingSurface second;
  f.DrawPage(second, 2);
  EXPECT_EQ(f.renderer.FreeTextAt(longBox.left + 10, midY), std::nullopt);
}

TEST(DiagramStrip, ComparisonInTheOtherDirectionIsDrawnWhereItsStationsLie) {
  // The points a page draws with the first comparison drive's pen, as (x, y).
  const auto drawn = [](const CMessFahrtDaten& comparison) {
    Fixture f(10000, 13500, 400);
    CMessFahrtDaten& slot = f.doc.Comparisons()[0];
    slot = comparison;
    slot.SetLoaded(true);
    const Colour pen = f.doc.EditState().Settings().Farbe(4);
    RecordingSurface surface;
    f.DrawPage(surface, 1);
    std::vector<std::pair<int, int>> points;
    for (const auto& call : surface.CallsOf("Polyline"))
      if (call.state.pen.colour == pen)
        for (const Point& p : call.points) points.emplace_back(p.x, p.y);
    std::sort(points.begin(), points.end());
    return points;
  };
  const auto values = [](MESSUNG& m, std::size_t) { m.value = m.station % 70; };
  const auto along = drawn(testing::DriveBuilder().Range(10500, 12500, 5).Each(values).Build());
  const auto against =
      drawn(testing::DriveBuilder().Range(12500, 10500, -5).Each(values).Build());
  ASSERT_GT(along.size(), 300u);
  EXPECT_EQ(against, along);
}

// Excluded ranges that overlap are hatched as the stretch they cover, once, however
// many nest in it; ranges apart keep one rectangle each.
TEST(DiagramStrip, NestedExcludedRangesAreHatchedOnce) {
  Fixture f(10000, 13500, 400);  // strips of 1000 dm
  const auto hatched = [&f] {
    RecordingSurface surface;
    f.Draw(surface, 10000);
    std::vector<std::pair<int, int>> out;
    for (const auto& call : surface.CallsOf("Rectangle"))
      if (call.state.brush.style == BrushStyle::BackwardDiagonalHatch)
        out.emplace_back(call.points[0].x, call.points[1].x);
    return out;
  };
  f.doc.Excluded().SetAscending(true);
  f.doc.Excluded().Add(10100, 10200, "");
  f.doc.Excluded().Add(10500, 10600, "");
  f.doc.Excluded().Add(10600, 10700, "");  // meets the one before: still apart
  EXPECT_EQ(hatched(),
            (std::vector<std::pair<int, int>>{{2500, 5000}, {12500, 15000}, {15000, 17500}}));
  for (int i = 0; i < 1000; ++i) f.doc.Excluded().Add(10300 - i % 50, 10400 + i % 70, "");
  EXPECT_EQ(hatched(), (std::vector<std::pair<int, int>>{
                           {2500, 5000}, {6275, 11725}, {12500, 15000}, {15000, 17500}}));
}

TEST(DiagramStrip, APageLooksTheSameHoweverOftenItWasDrawnBefore) {
  // Two strips a page and a boundary every 30 dm: the labels stagger.
  Fixture f(10000, 16000, 400);
  f.view.SetStripsPerPage(2);
  f.view.Layout(f.doc.Drive(), DrawnLengthScale(f.doc.EditState()));
  std::string sections;
  for (int s = 10000; s < 16000; s += 30)
    sections.append(1, '[').append(std::to_string(s)).append("|300|40|10|||1||||]");
  f.doc.EditState().SetSectionsText(sections);
  ASSERT_GE(f.view.PageCount(), 3);
  RecordingSurface fresh;
  f.DrawPage(fresh, 2);
  for (const int before : {2, 1, 3}) {
    RecordingSurface other;
    f.DrawPage(other, before);
    RecordingSurface again;
    f.DrawPage(again, 2);
    EXPECT_EQ(again.Log(), fresh.Log()) << "after page " << before;
  }
}

TEST(DiagramStrip, ClickStatusText) {
  EXPECT_EQ(ClickStatusText("", ""), "[ ] [ ]");
  EXPECT_EQ(ClickStatusText("123", ""), "[ 12.3 ] [ ]");
  EXPECT_EQ(ClickStatusText("200", "123"), "[ 20.0 ] [ 12.3 ]  Distanz 7.7m");
  EXPECT_EQ(ClickStatusText("-15", "5"), "[ -1.5 ] [ 0.5 ]  Distanz 2.0m");
}

}  // namespace
}  // namespace rilvex
