// The diagram view's state and arithmetic, apart from any window: zoom, length scale,
// how the drive is cut into strips and pages, which strips a page draws where, paging,
// and where the blocks of a printed sheet go.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "editstate/Bearbeitungsstand.h"
#include "evaluation/Exceedances.h"
#include "measurement/MessFahrtDaten.h"
#include "platform/DrawingSurface.h"

namespace rilvex {

// The six length scales 1:N, with the station tick step of their strips (dm).
struct LengthScale {
  int n;
  int command;
  int tickStep;
};
const std::array<LengthScale, 6>& LengthScales();
bool IsValidLengthScale(int n);
// The stored length scale, or 1:400 in place of one that is not in the list.
int DrawnLengthScale(const CBearbeitungsstand& state);

// The zoom factor of a zoom level (-2 ... 5); 1.0 for any other level.
double ZoomFactor(int level);

// One strip of a page: its start station and where its slot lies below the page origin.
struct StripPlacement {
  int start = 0;
  int offsetY = 0;  // logical units below the page origin (positive: down)
  bool firstOfPage = false;
  bool twoPerPage = false;
};

// A drive far beyond any real one (a hand-edited offset or kilometrage) would lay out
// millions of pages; the layout ends at this many, which a drive of 100 km at 1:100
// needs less than a seventh of.
inline constexpr int kMaxDiagramPages = 10'000;

// What the user is told when the layout ends there: the pages the drive would need.
std::string DiagramPagesCutText(long long neededPages);

class ViewState {
 public:
  int ZoomLevel() const { return zoomLevel_; }
  double Zoom() const { return ZoomFactor(zoomLevel_); }
  // n x zoom factor, truncated toward zero.
  int Scaled(int n) const;
  // +1 (plus key) zooms in down to level -2, -1 (minus key) out up to 5; 0 (the zoom
  // command) steps in and wraps from -2 to 5.
  void ChangeZoom(int step);
  void SetZoomLevel(int level) { zoomLevel_ = level; }

  // Strip length and layout, before every draw: start station, strip count, page count.
  void Layout(const CMessFahrtDaten& drive, int lengthScale);
  int StripLength() const { return stripLength_; }
  int StartStation() const { return startStation_; }
  int StripCount() const { return stripCount_; }
  int PageCount() const { return pageCount_; }
  // The pages the drive would need, above PageCount() when the layout ends at
  // kMaxDiagramPages; its last page then draws all its strips.
  long long NeededPageCount() const { return neededPages_; }
  bool PagesCut() const { return neededPages_ > pageCount_; }

  int CurrentPage() const { return currentPage_; }
  void SetCurrentPage(int page) { currentPage_ = page; }
  bool PageBack();
  bool PageForward();

  int StripsPerPage() const { return stripsPerPage_; }
  // 2 or 3 from the profile; anything else is 3.
  void SetStripsPerPage(int strips) { stripsPerPage_ = strips == 2 ? 2 : 3; }
  // 3 becomes 2, anything else 3; the page count follows, the current page stays.
  void ToggleStripsPerPage();

  bool Grid2m() const { return grid2m_; }
  void SetGrid2m(bool on) { grid2m_ = on; }
  bool EvaluationPrintMode() const { return evaluationPrintMode_; }
  void SetEvaluationPrintMode(bool on) { evaluationPrintMode_ = on; }

  // The page whose strips show `station` of a drive running in `direction` (+1/-1);
  // nothing for a station outside the laid-out strips.
  std::optional<int> PageOfStation(int station, int direction) const;

  // The strips of a page, in drawing order, for a drive running in `direction` (+1/-1).
  std::vector<StripPlacement> PageStrips(int page, int direction) const;

  // The scroll area: scaled(35000) x scaled(18000).
  Size ScrollExtent() const { return {Scaled(35000), Scaled(18000)}; }

  // A new length scale: stored in the edit state, back to page 1, and every exceedance
  // gets the page it is expected on.
  void SetLengthScale(int n, CBearbeitungsstand& state, const CMessFahrtDaten& drive,
                      ExceedanceList& exceedances);

 private:
  // Page and strip count from the drive's strips and the strips per page.
  void CountPages();

  int zoomLevel_ = 4;
  int stripLength_ = 0;
  int startStation_ = 0;
  int stripCount_ = 0;
  int pageCount_ = 0;
  long long driveStrips_ = 0;  // before the page ceiling
  long long neededPages_ = 0;
  int currentPage_ = 1;
  int stripsPerPage_ = 3;
  bool grid2m_ = false;
  bool evaluationPrintMode_ = false;
};

// "Gehe zu": a page number, or a station in km (with a decimal mark or "km"). The page
// to show, or the message that says why there is none.
struct GoToResult {
  std::optional<int> page;
  std::string message;
};
GoToResult GoToPage(std::string_view input, const ViewState& view, int direction);

// Where the blocks of a printed diagram sheet go, for the printable rectangle R (top
// edge R.top, R.bottom below it) and the drive's format type.
enum class HeaderVariant { None, A, B, C, D };
struct SheetLayout {
  Rect letterhead;
  Rect headline;
  std::optional<Rect> headerData;  // on page 1, or on every page when the setting says
  HeaderVariant variant = HeaderVariant::None;
  Rect enclosure;
  Point stripsOrigin;  // where DrawPage puts the page origin
};
SheetLayout DiagramSheetLayout(const Rect& printable, int formatType, int page,
                               bool metadataOnFollowingPages, int leftMargin);

// The print job of the view, as the printer, the preview and the PDF writer drive it.
class PrintJob {
 public:
  enum class Orientation { Landscape, Portrait };

  // OnPreparePrinting: the pages of the job and the page the preview opens at.
  void Prepare(int pageCount, int currentPage, bool evaluation);
  // OnBeginPrinting: the last page of the chosen range becomes the maximum page.
  void Begin(int lastPageOfRange, bool& printJobRunning);
  void End(bool& printJobRunning) { printJobRunning = false; }

  int MaxPage() const { return maxPage_; }
  int CurrentPage() const { return currentPage_; }
  void SetCurrentPage(int page) { currentPage_ = page; }
  Orientation RequestedOrientation() const { return orientation_; }

 private:
  int maxPage_ = 0;
  int currentPage_ = 1;
  Orientation orientation_ = Orientation::Landscape;
};

}  // namespace rilvex
