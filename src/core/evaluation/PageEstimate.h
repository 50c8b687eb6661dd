// Page arithmetic of the diagram that needs no view: where the first strip starts and
// on which page an exceedance is expected.
#pragma once

#include "measurement/MessFahrtDaten.h"

namespace rilvex {

// The station of the first strip: the first displayed point's station, down to 10 m
// for an ascending drive and up to 10 m for a descending one. 0 for a drive without
// points.
int LayoutStartStation(const CMessFahrtDaten& drive);

// |start - station| / (N * 750 / 100) + 1: three strips of the scale 1:N per page.
int EstimateExceedancePage(int startStation, int lengthScale, int station);

}  // namespace rilvex
