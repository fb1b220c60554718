#pragma once

#include <string>

#include "trips/trip.h"

// The trip as GPX 1.1: one track, one segment per clip, a point for each second
// with a position (a fix), with its time, and its speed (metres a second) and
// course (degrees) in Garmin's TrackPointExtension v2, GPX 1.1's usual place
// for them.
std::string GpxText(const Trip& trip);
