#pragma once

#include <string>

#include "trips/trip.h"

// The trip as KML 2.2: the track as a line (one for each clip, in one
// placemark; a point for a clip with a single fix), then the samples, one placemark for each second with a position,
// with its time stamp and, as extended data, its speed (km/h), course, clip and
// second.
std::string KmlText(const Trip& trip);
