/*
 * Works out the station at which the diagram's strips begin and the page on which a given station
 * falls.
 */
#include "evaluation/PageEstimate.h"

#include <cstdlib>

namespace rilvex {

int LayoutStartStation(const CMessFahrtDaten& drive) {
  if (drive.DisplayedCount() == 0) return 0;
  const long long a = drive.StationAt(0);
  if (a % 100 == 0) return static_cast<int>(a);
  const bool ascending = drive.IsAscending();
  // Division truncates towards zero, so the sign matters: 1234 gives 1200 ascending and 1300
  // descending, -1234 gives -1300 and -1200.
  long long d = a / 100 * 100;
  if (!ascending && a >= 0) d += 100;
  return static_cast<int>(ascending && a < 0 ? d - 100 : d);
}

int EstimateExceedancePage(int startStation, int lengthScale, int station) {
  const long long perPage = static_cast<long long>(lengthScale) * 750 / 100;
  if (perPage <= 0) return 1;  // a scale of nothing: everything on the first page
  // Scale 100 makes 750 dm per page, so a station 1500 dm from the start is on page 3.
  return static_cast<int>(std::llabs(static_cast<long long>(startStation) - station) / perPage + 1);
}

}  // namespace rilvex
