#pragma once

#include <string>

#include "trips/trip.h"

// The trip as GeoJSON (RFC 7946): a FeatureCollection of the track, a
// MultiLineString with a line for each clip of two or more fixes (a trip of
// single-fix clips only: a Point, or a MultiPoint of them), then one Point feature for each
// second with a position, its properties the time, speed (km/h), course, clip
// and second. Coordinates are longitude, latitude.
std::string GeoJsonText(const Trip& trip);
