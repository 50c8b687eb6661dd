// One diagram strip and one page of strips: the evenness curve of the main drive over a
// fixed station range with everything drawn over it, through the pieces of
// StripPieces. The same routine serves the screen, the preview and the printer; only
// the zoom differs.
//
// Drawing reads the document and the view and changes neither. What showing a page
// changes in the document (the pages of its exceedances, an invalid length scale) is
// done beforehand by PrepareDiagramPage.
#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/RilvexDoc.h"
#include "evaluation/Abschnitte.h"
#include "platform/DrawingSurface.h"
#include "settings/ApplicationContext.h"
#include "view/HitMap.h"
#include "view/StripPieces.h"
#include "view/ViewState.h"

namespace rilvex {

// Before a strip from station a is shown on the view's current page: on a first visit
// of page 1 every exceedance gets the page it is expected on (once, until another page
// is shown: a flag shared by all views), the exceedances the strip shows get the
// current page, and an invalid length scale becomes 400 in the edit state.
void PrepareDiagramStrip(CRilvexDoc& doc, const ViewState& view, ApplicationContext& app, int a);
// The same for every strip of a page, in drawing order.
void PrepareDiagramPage(CRilvexDoc& doc, const ViewState& view, ApplicationContext& app, int page);

class DiagramRenderer {
 public:
  DiagramRenderer(const ViewState& view, const ApplicationContext& app) : view_(view), app_(app) {}

  // The strips of one page, with the page's (0, 0) at `origin` of the surface.
  void DrawPage(DrawingSurface& surface, const CRilvexDoc& doc, int page, Point origin);

  // One strip starting at station a, its slot's top-left corner at the surface's (0, 0).
  void DrawStrip(DrawingSurface& surface, int a, const CRilvexDoc& doc, int h, bool firstOfPage,
                 bool twoPerPage);

  // The axes of the strip drawn last.
  const StripAxes& Axes() const { return axes_; }
  // The strips of the page drawn last, for turning a click into a station.
  CGetMouseDm& HitMap() { return hitMap_; }
  // The free text whose box (with its pointer) the page drawn last shows at a point of
  // the surface, in the coordinates the hit map takes.
  std::optional<int> FreeTextAt(int x, int y) const;

 private:
  struct Strip;
  struct DrawnBox {
    Rect rect;
    int index;
  };
  struct LimitLine {  // GRENZWERTLINIE
    int from;
    int to;
    int limit;
  };

  const Font& BoxFont() const;
  void MoveToPlotArea(DrawingSurface& surface, const Strip& strip);
  void DrawClickBand(DrawingSurface& surface, const Strip& strip) const;
  std::vector<LimitLine> DrawSectionRasters(DrawingSurface& surface, const Strip& strip,
                                            const std::vector<ABSCHNITT>& sections) const;
  void DrawSectionBoundaries(DrawingSurface& surface, const Strip& strip,
                             const std::vector<ABSCHNITT>& sections);
  void DrawExcludedRanges(DrawingSurface& surface, const Strip& strip) const;
  void DrawValueGrid(DrawingSurface& surface, const Strip& strip) const;
  void DrawZeroLine(DrawingSurface& surface, const Strip& strip) const;
  void DrawStationAxis(DrawingSurface& surface, const Strip& strip) const;
  // The station ticks' positions and kilometre labels.
  std::vector<std::pair<int, std::string>> StationLabels(const Strip& strip) const;
  void DrawAxisTitles(DrawingSurface& surface, const Strip& strip) const;
  void DrawRangeTexts(DrawingSurface& surface, const Strip& strip) const;
  void DrawTextBoxes(DrawingSurface& surface, const Strip& strip);
  void DrawCurves(DrawingSurface& surface, const Strip& strip) const;
  void DrawExceedanceMarks(DrawingSurface& surface, const Strip& strip) const;

  const ViewState& view_;
  const ApplicationContext& app_;
  StripAxes axes_;
  CTextboxVerwaltung placer_;
  CGetMouseDm hitMap_;
  std::vector<DrawnBox> drawnFreeTexts_;
  SectionParseCache sections_;
  // Staggering of boundary labels, carried from strip to strip of one page.
  int boundaryLevel_ = 0;
  int previousBoundary_ = 0;
  // The section marks' bars of the strip being drawn, which exceedance labels avoid.
  std::vector<BoundaryBar> boundaryBars_;
  // How high above its plot a strip's section labels may reach (logical units).
  int labelRoom_ = INT_MAX;
};

}  // namespace rilvex
