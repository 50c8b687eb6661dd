// One diagram strip and one page of strips: the evenness curve of the main drive over a
// fixed station range with everything drawn over it, through the pieces of
// StripPieces. The same routine serves the screen, the preview and the printer; only
// the zoom differs.
#pragma once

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

class DiagramRenderer {
 public:
  DiagramRenderer(ViewState& view, ApplicationContext& app) : view_(view), app_(app) {}

  // The strips of one page, with the page's (0, 0) at `origin` of the surface.
  void DrawPage(DrawingSurface& surface, CRilvexDoc& doc, int page, Point origin);

  // One strip starting at station a, its slot's top-left corner at the surface's (0, 0).
  void DrawStrip(DrawingSurface& surface, int a, CRilvexDoc& doc, int h, bool firstOfPage,
                 bool twoPerPage);

  // The axes of the strip drawn last.
  const StripAxes& Axes() const { return axes_; }
  // The strips of the page drawn last, for turning a click into a station.
  CGetMouseDm& HitMap() { return hitMap_; }

 private:
  const Font& BoxFont() const;

  ViewState& view_;
  ApplicationContext& app_;
  StripAxes axes_;
  CTextboxVerwaltung placer_;
  CGetMouseDm hitMap_;
  SectionParseCache sections_;
  // Staggering of boundary labels, carried from strip to strip.
  int boundaryLevel_ = 0;
  int previousBoundary_ = 0;
};

}  // namespace rilvex
