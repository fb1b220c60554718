#pragma once

#include <string>

#include "trips/trip.h"

// The trip as GPX 1.1, valid against its schema: one track, one segment per
// clip, a point for each second with a position (a fix), with its time (UTC
// where the camera's time zone is known, the zone told in the metadata's
// description; else the camera's local time), and its speed (metres a second)
// and course (degrees) among its extensions as the player's own plain elements
// (namespace https://zelvik.org/player/xmlschemas/gpx/1), which GDAL reads as
// the point's fields zelvik_speed and zelvik_course.
std::string GpxText(const Trip& trip);
