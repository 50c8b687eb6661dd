/*
 * Cuts a drive into strips and pages, works out what each page draws, and places the blocks of a
 * printed sheet. Layout sets the start station, strip length and counts that paging, PageOfStation
 * and PageStrips then read, so it has to run again when the drive or the length scale changes.
 * GoToPage turns a typed page or station into a page, the latter through PageOfStation.
 * DiagramSheetLayout works from its arguments alone, and PrintJob just holds the page range and
 * orientation of a print run.
 */
#include "view/ViewState.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "evaluation/PageEstimate.h"
#include "measurement/RecordBuilding.h"
#include "text/Cp1252.h"
#include "text/StringUtil.h"
#include "text/Numbers.h"

namespace rilvex {

using namespace literals;

const std::array<LengthScale, 6>& LengthScales() {
  static const std::array<LengthScale, 6> kScales = {{{100, 32803, 50},
                                                      {200, 32804, 100},
                                                      {400, 32805, 100},
                                                      {1000, 32831, 500},
                                                      {2000, 32833, 500},
                                                      {5000, 32834, 1250}}};
  return kScales;
}

bool IsValidLengthScale(int n) {
  for (const LengthScale& s : LengthScales()) {
    if (s.n == n) return true;
  }
  return false;
}

int DrawnLengthScale(const CBearbeitungsstand& state) {
  const int n = state.LengthScale();
  return IsValidLengthScale(n) ? n : 400;
}

double ZoomFactor(int level) {
  constexpr double kFactors[] = {5.0, 4.0, 3.0, 2.0, 1.7, 1.4, 1.2, 1.0};  // levels -2 ... 5
  // Level -2 is entry 0, hence the + 2: level 4 picks entry 6, the factor 1.2. A higher level
  // means a smaller picture.
  return level >= -2 && level <= 5 ? kFactors[level + 2] : 1.0;
}

int ViewState::Scaled(int n) const { return TruncateToInt(n * Zoom()); }

void ViewState::ChangeZoom(int step) {
  if (step > 0) {
    zoomLevel_ = std::max(zoomLevel_ - 1, -2);
  } else if (step < 0) {
    zoomLevel_ = std::min(zoomLevel_ + 1, 5);
  } else {
    // This command has a single direction, so after factor 5.0 at level -2 it starts again with
    // 1.0 at level 5.
    zoomLevel_ = zoomLevel_ - 1 < -2 ? 5 : zoomLevel_ - 1;
  }
}

void ViewState::Layout(const CMessFahrtDaten& drive, int lengthScale) {
  // N x 250 mm of paper, at 100 mm per decimetre: 1:400 gives strips of 1000 dm.
  stripLength_ = static_cast<int>(static_cast<long long>(lengthScale) * 250 / 100);
  pageCount_ = 0;
  neededPages_ = 0;
  // Without displayed records there is no last station to ask for. The page count stays 0, which
  // makes PageOfStation return nothing.
  if (drive.DisplayedCount() == 0) return;
  startStation_ = LayoutStartStation(drive);
  const long long b = drive.StationAt(drive.DisplayedCount() - 1);
  // An end exactly on a strip boundary still opens the next strip: with strips of 1000 dm,
  // distances of 3000 and 3500 dm both give 4. The absolute value covers descending drives.
  driveStrips_ = stripLength_ > 0 ? std::llabs(b - startStation_) / stripLength_ + 1 : 1;
  CountPages();
}

void ViewState::CountPages() {
  // Rounds up to whole pages. At three strips per page, 3 strips give 2.5 / 3, truncated to 0,
  // plus 1, so one page; 4 strips give two.
  neededPages_ =
      static_cast<long long>((static_cast<double>(driveStrips_) - 0.5) / stripsPerPage_) + 1;
  if (neededPages_ <= kMaxDiagramPages) {
    pageCount_ = static_cast<int>(neededPages_);
    stripCount_ = static_cast<int>(driveStrips_);
  } else {
    pageCount_ = kMaxDiagramPages;
    // A whole multiple of the strips per page leaves no remainder in PageStrips, so the last page
    // is drawn full.
    stripCount_ = kMaxDiagramPages * stripsPerPage_;
  }
}

std::string DiagramPagesCutText(long long neededPages) {
  return "Achtung!\n\nDie Messfahrt ergäbe "_cp1252 + FormatInt(neededPages) +
         " Diagrammseiten. Angezeigt und gedruckt werden nur die ersten " +
         FormatInt(kMaxDiagramPages) +
         " Seiten.\nBitte prüfen Sie Stationen, Offset und Kilometrierung im "
         "Bearbeitungsstand."_cp1252;
}

bool ViewState::PageBack() {
  if (currentPage_ < 2) return false;
  --currentPage_;
  return true;
}

bool ViewState::PageForward() {
  // Not just ==: going from two to three strips per page lowers the page count but not the current
  // page, which can then lie past the last one.
  if (currentPage_ >= pageCount_) return false;
  ++currentPage_;
  return true;
}

void ViewState::ToggleStripsPerPage() {
  stripsPerPage_ = stripsPerPage_ == 3 ? 2 : 3;
  // Before a first layout the strip count is 0, which CountPages would turn into one page: -0.5 /
  // 3 truncates to 0, plus 1.
  if (driveStrips_ > 0) CountPages();
}

std::optional<int> ViewState::PageOfStation(int station, int direction) const {
  if (pageCount_ == 0 || stripLength_ <= 0) return std::nullopt;
  // The distance from the start in drive direction, negative before the start. Start 10000,
  // station 6500 and direction -1 give 3500; with strips of 1000 dm that is strip index 3, which
  // is on page 2 at three per page.
  const long long along = (static_cast<long long>(station) - startStation_) * direction;
  if (along < 0) return std::nullopt;
  const long long strip = along / stripLength_;
  if (strip >= stripCount_) return std::nullopt;
  return static_cast<int>(std::min<long long>(strip / stripsPerPage_ + 1, pageCount_));
}

GoToResult GoToPage(std::string_view input, const ViewState& view, int direction) {
  std::string text(TrimCSpace(input));
  const std::string pages = "Es gibt die Seiten 1 bis " + FormatInt(view.PageCount()) + ".";
  if (text.empty()) return {std::nullopt, "Bitte eine Seitenzahl oder eine Station in km eingeben."};
  bool station = false;
  // The unit makes even a whole number a station: "3 km" is a station, "3" a page. It is cut off
  // here because the character check below would reject its letters.
  if (text.size() >= 2 && (text.ends_with("km") || text.ends_with("KM") || text.ends_with("Km"))) {
    text = std::string(TrimCSpace(std::string_view(text).substr(0, text.size() - 2)));
    station = true;
  }
  station = station || text.find_first_of(",.") != std::string::npos;
  const bool number = !text.empty() && text.find_first_not_of("0123456789,.-+") == std::string::npos;
  if (!number) {
    std::string message(1, '"');
    message.append(input).append("\" ist weder eine Seitenzahl noch eine Station in km.");
    return {std::nullopt, message};
  }
  if (!station) {
    // A sign passes the check above but not this one, so "-3" becomes page 0 and is refused. At
    // most nine digits keep the value within int.
    const bool digits = text.find_first_not_of("0123456789") == std::string::npos;
    const long long page = digits && text.size() <= 9 ? ParseLeadingInt(text) : 0;
    if (page < 1 || page > view.PageCount())
      return {std::nullopt, "Die Seite " + text + " gibt es nicht. " + pages};
    return {static_cast<int>(page), {}};
  }
  const double km = ParseDecimal(text);
  const double dm = km * 10000.0;
  // 1.25 km is 12500 dm. The magnitude is tested before the cast to int, so a huge input ends in
  // the message below.
  const std::optional<int> page =
      std::abs(dm) <= kMaxStoredMagnitude
          ? view.PageOfStation(static_cast<int>(std::lround(dm)), direction)
          : std::nullopt;
  if (!page)
    return {std::nullopt, "Die Station " + FormatDecimal(km, 4) + " km liegt auf keiner Seite."};
  return {page, {}};
}

std::vector<StripPlacement> ViewState::PageStrips(int page, int direction) const {
  std::vector<StripPlacement> strips;
  const long long step = static_cast<long long>(stripLength_) * direction;
  // Each earlier page took a full set of strips: page 3 at three per page starts six strips along.
  // The sum is kept in 64 bits and clamped to int only when stored.
  long long s = static_cast<long long>(page - 1) * stripsPerPage_ * step + startStation_;
  const bool two = stripsPerPage_ == 2;
  int offset = two ? Scaled(2400) : 0;
  // At zoom 1.0 two strips lie at 2400 and 9200, three at 0, 4600 and 9200.
  const int pitch = two ? Scaled(6800) : Scaled(3200) + Scaled(1400);
  auto clamp = [](long long x) {
    return static_cast<int>(std::clamp<long long>(x, INT_MIN, INT_MAX));
  };
  strips.push_back({clamp(s), offset, true, two});
  // Pages before the last are full; on the last one this remainder decides. At three per page, 8
  // strips leave 2 and page 3 draws two, 7 leave 1 and it draws one, and 0 means a full page.
  const int r = stripsPerPage_ > 0 ? stripCount_ % stripsPerPage_ : 0;
  if (page < pageCount_ || r == 2 || r == 0) {
    s += step;
    offset += pitch;
    strips.push_back({clamp(s), offset, false, two});
    if (!two && (page < pageCount_ || r == 0)) {
      s += step;
      offset += pitch;
      strips.push_back({clamp(s), offset, false, two});
    }
  }
  return strips;
}

void ViewState::SetLengthScale(int n, CBearbeitungsstand& state, const CMessFahrtDaten& drive,
                               ExceedanceList& exceedances) {
  state.SetLengthScale(n);
  currentPage_ = 1;
  const int start = LayoutStartStation(drive);
  // The estimate takes the new scale directly, because the strip length and page count held here
  // change only with the next Layout.
  for (int i = 0; i < exceedances.Count(); ++i)
    exceedances.SetPage(i, EstimateExceedancePage(start, n, exceedances.At(i).station));
}

SheetLayout DiagramSheetLayout(const Rect& r, int formatType, int page,
                               bool metadataOnFollowingPages, int leftMargin) {
  SheetLayout sheet;
  // y grows upward, so subtracting from the top edge moves down the sheet. The rightmost 14000
  // units belong to the headline.
  sheet.letterhead = {r.left, r.top - 1600, r.right - 14000, r.top - 3600};
  sheet.headline = {r.right - 14000, r.top - 1600, r.right, r.top - 3600};
  int dx = 0;
  switch (formatType) {
    case 1:
      sheet.variant = HeaderVariant::A, dx = 5000;
      break;
    case 3:
    case 7:
      sheet.variant = HeaderVariant::B, dx = 5000;
      break;
    case 1001:
    case 1002:
    case 1003:
      sheet.variant = HeaderVariant::C, dx = 400;
      break;
    case 5:
      sheet.variant = HeaderVariant::D, dx = 400;
      break;
    default:
      break;
  }
  // A format type not listed above keeps variant None and gets no header data, even on page 1.
  if (sheet.variant != HeaderVariant::None && (page == 1 || metadataOnFollowingPages))
    sheet.headerData = Rect{r.left + dx, r.bottom + 2200, r.right, r.bottom};
  sheet.enclosure = {r.left, r.bottom + 3000, r.right, r.bottom};
  int x0 = r.left + leftMargin;
  // The margin gives way to the strips: left 0, right 28000 and margin 2000 leave only 26000, so
  // the origin moves back to 1000.
  if (r.right - x0 < 27000) x0 = r.right - 27000;  // the strips and their labels need 270 mm
  sheet.stripsOrigin = {x0, r.top - 4000};
  return sheet;
}

void PrintJob::Prepare(int pageCount, int currentPage, bool evaluation) {
  maxPage_ = pageCount;
  currentPage_ = currentPage;
  orientation_ = evaluation ? Orientation::Portrait : Orientation::Landscape;
}

void PrintJob::Begin(int lastPageOfRange, bool& printJobRunning) {
  // Replaces the maximum set by Prepare, which therefore has to run first. The flag is the
  // caller's and stays set until End clears it.
  maxPage_ = lastPageOfRange;
  printJobRunning = true;
}

}  // namespace rilvex
