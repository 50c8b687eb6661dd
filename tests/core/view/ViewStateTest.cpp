/*
 * Checks how a drive's stations are cut into strips and pages, and what builds on that: paging,
 * zoom, length scale, sheet blocks, print job and the go-to input. Stations and strip starts are
 * whole decimetres, so 250 is a 25 m strip. Layout comes first in the paging tests, because strip
 * counts, page bounds and the target of GoToPage come from it. Whether stations rise or fall is
 * passed separately to PageStrips and GoToPage, as 1 or -1.
 */
#include "view/ViewState.h"

#include <gtest/gtest.h>

#include "support/DriveBuilder.h"

namespace rilvex {
namespace {

// Stations from `first` to `last`, `step` dm apart.
CMessFahrtDaten Drive(int first, int last, int step) {
  return testing::DriveBuilder().Range(first, last, step).Build();
}

std::vector<int> Starts(const std::vector<StripPlacement>& strips) {
  std::vector<int> out;
  for (const auto& s : strips) out.push_back(s.start);
  return out;
}

TEST(ViewState, LayoutAndPagesOfAnAscendingDrive) {
  ViewState view;
  view.Layout(Drive(123, 600, 1), 100);  // 12.3 m to 60.0 m at 1:100
  EXPECT_EQ(view.StripLength(), 250);
  // The start goes down to a full 10 m: 123 becomes 100, and 1234 below becomes 1200.
  EXPECT_EQ(view.StartStation(), 100);
  // From 100 to 600 is exactly two strip lengths, yet there are three strips: 500 / 250 + 1, so
  // station 600 still has a strip to lie on.
  EXPECT_EQ(view.StripCount(), 3);
  ViewState big;
  big.Layout(Drive(1234, 6000, 2), 100);  // 123.4 m to 600.0 m
  EXPECT_EQ(big.StartStation(), 1200);
  EXPECT_EQ(big.StripCount(), 20);
  EXPECT_EQ(big.PageCount(), 7);
  // Strip 19 starts at 1200 + 18 * 250 = 5700. Six full pages take 18 of the 20 strips, which
  // leaves two here.
  EXPECT_EQ(Starts(big.PageStrips(7, 1)), (std::vector<int>{5700, 5950}));  // strips 19, 20
  EXPECT_EQ(Starts(big.PageStrips(1, 1)), (std::vector<int>{1200, 1450, 1700}));
  EXPECT_EQ(big.PageStrips(1, 1)[1].offsetY, big.Scaled(3200) + big.Scaled(1400));
  EXPECT_TRUE(big.PageStrips(1, 1)[0].firstOfPage);

  ViewState three;  // a strip count that is a multiple of three, and one left over
  three.Layout(Drive(0, 1400, 1), 100);
  EXPECT_EQ(three.StripCount(), 6);
  EXPECT_EQ(three.PageStrips(2, 1).size(), 3u);
  three.Layout(Drive(0, 1600, 1), 100);
  EXPECT_EQ(three.StripCount(), 7);
  EXPECT_EQ(three.PageStrips(3, 1).size(), 1u);

  // Two strips per page spread out; the page number stays when the count changes.
  big.SetCurrentPage(7);
  big.ToggleStripsPerPage();
  EXPECT_EQ(big.PageCount(), 10);
  EXPECT_EQ(big.CurrentPage(), 7);
  EXPECT_EQ(big.PageStrips(10, 1)[0].offsetY, big.Scaled(2400));
  EXPECT_EQ(big.PageStrips(10, 1).size(), 2u);
  big.ToggleStripsPerPage();
  EXPECT_EQ(big.PageCount(), 7);
  EXPECT_FALSE(big.PageForward());
  big.SetCurrentPage(1);
  EXPECT_FALSE(big.PageBack());
}

TEST(ViewState, DescendingDriveAndEmptyDrive) {
  ViewState view;
  const CMessFahrtDaten drive = Drive(1234, 0, -1);
  view.Layout(drive, 100);
  // Falling stations round the start up, 1234 to 1300, and each strip begins 250 below the one
  // before.
  EXPECT_EQ(view.StartStation(), 1300);
  EXPECT_EQ(Starts(view.PageStrips(1, -1)), (std::vector<int>{1300, 1050, 800}));

  CMessFahrtDaten empty;
  ViewState none;
  none.Layout(empty, 400);
  EXPECT_EQ(none.PageCount(), 0);
  EXPECT_FALSE(none.PageForward());
}

TEST(ViewState, PagesEndAtTheCeiling) {
  // Two points 100,000 km apart, as far as a file's stations may lie.
  const CMessFahrtDaten drive =
      testing::DriveBuilder().Stations({-500'000'000, 500'000'000}).Build();
  ViewState view;
  view.Layout(drive, 100);
  EXPECT_TRUE(view.PagesCut());
  EXPECT_EQ(view.PageCount(), kMaxDiagramPages);
  // The needed count ignores the ceiling, so that the message can name it: 4,000,001 / 3, rounded
  // up.
  EXPECT_EQ(view.NeededPageCount(), 1'333'334);  // 4,000,001 strips of 25 m
  EXPECT_EQ(view.PageStrips(kMaxDiagramPages, 1).size(), 3u);
  view.ToggleStripsPerPage();
  EXPECT_EQ(view.PageCount(), kMaxDiagramPages);
  EXPECT_EQ(view.NeededPageCount(), 2'000'001);
  EXPECT_EQ(view.PageStrips(kMaxDiagramPages, 1).size(), 2u);
  view.SetCurrentPage(kMaxDiagramPages);
  EXPECT_FALSE(view.PageForward());
  const std::string text = DiagramPagesCutText(view.NeededPageCount());
  EXPECT_NE(text.find("2000001 Diagrammseiten"), std::string::npos) << text;
  EXPECT_NE(text.find("nur die ersten 10000 Seiten"), std::string::npos) << text;

  // A drive of 100 km at 1:100 stays far below it.
  view.Layout(Drive(0, 1'000'000, 1000), 100);
  EXPECT_FALSE(view.PagesCut());
  // Layout keeps the two strips per page toggled above: 1,000,000 / 250 + 1 = 4001 strips, halved
  // and rounded up.
  EXPECT_EQ(view.PageCount(), 2001);
  EXPECT_EQ(view.NeededPageCount(), 2001);
}

TEST(ViewState, ZoomAndScales) {
  ViewState view;
  view.SetZoomLevel(5);
  std::vector<int> levels;
  // Zero walks the levels as a ring, from 5 down to -2 and back to 5, so eight calls visit each
  // level once.
  for (int i = 0; i < 8; ++i) {
    view.ChangeZoom(0);
    levels.push_back(view.ZoomLevel());
  }
  EXPECT_EQ(levels, (std::vector<int>{4, 3, 2, 1, 0, -1, -2, 5}));
  view.SetZoomLevel(-2);
  // With a sign the walk stops at the end of the range instead of wrapping: +1 holds at -2, and -1
  // holds at 5.
  view.ChangeZoom(+1);
  EXPECT_EQ(view.ZoomLevel(), -2);
  view.SetZoomLevel(5);
  view.ChangeZoom(-1);
  EXPECT_EQ(view.ZoomLevel(), 5);
  EXPECT_EQ(view.ScrollExtent(), (Size{35000, 18000}));
  view.SetZoomLevel(4);
  EXPECT_EQ(view.Scaled(3200), 3840);
  // A level outside -2 to 5 falls back to factor 1.
  EXPECT_DOUBLE_EQ(ZoomFactor(9), 1.0);
  EXPECT_TRUE(IsValidLengthScale(2000));
  EXPECT_FALSE(IsValidLengthScale(300));

  CBearbeitungsstand state;
  const CMessFahrtDaten drive = Drive(0, 20000, 10);
  ExceedanceList list;
  list.Add(10000, 50, 1, 4.0, 1, true);
  view.SetCurrentPage(3);
  // Besides storing the scale as text, this returns from page 3 to page 1 and renumbers the pages
  // in the list, which would otherwise belong to the old scale.
  view.SetLengthScale(100, state, drive, list);
  EXPECT_EQ(state.Get("MASSSTAB_DER_LAENGE"), "100");
  EXPECT_EQ(view.CurrentPage(), 1);
  // Three strips of 250 cover 750 per page, counted from a start of 0, so station 10000 is on page
  // 14.
  EXPECT_EQ(list.At(0).page, 10000 / 750 + 1);
}

TEST(SheetLayout, BlocksOfAPrintedSheet) {
  const Rect r{0, 0, 28000, -19000};
  SheetLayout sheet = DiagramSheetLayout(r, 1002, 1, false, 1500);
  EXPECT_EQ(sheet.headline, (Rect{14000, -1600, 28000, -3600}));
  EXPECT_EQ(sheet.variant, HeaderVariant::C);
  EXPECT_EQ(sheet.headerData, (Rect{400, -16800, 28000, -19000}));
  // 28000 - 1500 would leave 26500, so the origin moves left to 28000 - 27000 = 1000. The 40000
  // wide sheet below has room and keeps its 500.
  EXPECT_EQ(sheet.stripsOrigin, (Point{1000, -4000}));  // the margin would leave < 270 mm
  EXPECT_FALSE(DiagramSheetLayout(r, 1002, 2, false, 0).headerData.has_value());
  EXPECT_TRUE(DiagramSheetLayout(r, 1002, 2, true, 0).headerData.has_value());
  EXPECT_EQ(DiagramSheetLayout(r, 4, 1, true, 0).variant, HeaderVariant::None);
  EXPECT_EQ(DiagramSheetLayout({0, 0, 40000, -19000}, 1, 1, false, 500).stripsOrigin.x, 500);

  PrintJob job;
  bool running = false;
  job.Prepare(7, 3, false);
  EXPECT_EQ(job.RequestedOrientation(), PrintJob::Orientation::Landscape);
  EXPECT_EQ(job.CurrentPage(), 3);
  job.Begin(2, running);
  // The 2 given to Begin decides the last page, not the 7 given to Prepare.
  EXPECT_EQ(job.MaxPage(), 2);
  EXPECT_TRUE(running);
  job.End(running);
  EXPECT_FALSE(running);
}

}  // namespace
}  // namespace rilvex

namespace rilvex {
namespace {

TEST(ViewState, GoToAPageOrAStation) {
  ViewState up;
  up.Layout(Drive(1234, 6000, 2), 100);  // strips of 25 m from 120 m, pages 1 to 7
  ViewState down;
  down.Layout(Drive(6000, 1234, -2), 100);
  struct Case {
    const char* input;
    // Held by reference, so both views must outlive the table.
    const ViewState& view;
    int direction;
    std::optional<int> page;
    const char* message;
  };
  // A bare whole number is a page; a decimal separator or the unit makes it a station. For "0,5
  // km" upwards, (5000 - 1200) / 250 gives 15 strips before it, and 15 / 3 + 1 is page 6.
  // Downwards from 6000, (6000 - 5000) / 250 gives 4, which is page 2.
  const Case cases[] = {
      {"3", up, 1, 3, ""},
      {" 7 ", up, 1, 7, ""},
      {"8", up, 1, std::nullopt, "Die Seite 8 gibt es nicht. Es gibt die Seiten 1 bis 7."},
      {"0", up, 1, std::nullopt, "Die Seite 0 gibt es nicht. Es gibt die Seiten 1 bis 7."},
      {"-2", up, 1, std::nullopt, "Die Seite -2 gibt es nicht. Es gibt die Seiten 1 bis 7."},
      {"12", up, 1, std::nullopt, "Die Seite 12 gibt es nicht. Es gibt die Seiten 1 bis 7."},
      {"0,12", up, 1, 1, ""},  // 120 m: the first strip
      {"0.1950", up, 1, 2, ""},  // strip 4 starts at 195 m
      {"0,5 km", up, 1, 6, ""},
      {"1km", up, 1, std::nullopt, "Die Station 1.0000 km liegt auf keiner Seite."},
      {"0,01", up, 1, std::nullopt, "Die Station 0.0100 km liegt auf keiner Seite."},
      {"0,5", down, -1, 2, ""},  // from 600 m downwards
      {"0,59", down, -1, 1, ""},
      {"", up, 1, std::nullopt, "Bitte eine Seitenzahl oder eine Station in km eingeben."},
      {"vier", up, 1, std::nullopt, "\"vier\" ist weder eine Seitenzahl noch eine Station in km."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const GoToResult result = GoToPage(c.input, c.view, c.direction);
    EXPECT_EQ(result.page, c.page);
    EXPECT_EQ(result.message, c.message);
  }
}

}  // namespace
}  // namespace rilvex
