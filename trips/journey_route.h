#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "trips/journey.h"

// The way a journey went: its fixes in time order, a lighter copy of them for
// a map, its length and its speed over time.

struct RoutePoint {
  GeoPosition position;
  int moment = 0;  // the second of the fix, exactly
  std::optional<double> speedKmh;
};

inline constexpr std::size_t kRoutePointLimit = 5000;

// Every second the journey holds that has a fix on the earth, in time order.
std::vector<RoutePoint> JourneyRoute(const Journey& journey);

// Douglas–Peucker: the points that keep the route's shape within
// `toleranceMetres`, the most important first, but never more than
// `maxPoints` (at least 2); the first and last point always stay. Points keep
// their own moments.
std::vector<RoutePoint> SimplifyRoute(const std::vector<RoutePoint>& route, std::size_t maxPoints = kRoutePointLimit,
                                      double toleranceMetres = 2.0);

// Metres between two places on the earth (a sphere of the earth's mean radius).
double MetresBetween(const GeoPosition& a, const GeoPosition& b);

// The way driven: the sum of the steps from fix to fix. A step faster than
// any car (over 250 km/h from one fix to the next) is a jump of the GPS, not
// a drive, and does not count.
double RouteMetres(const std::vector<RoutePoint>& route);

// The highest speed of the route's fixes, or nothing without one.
std::optional<double> MaxSpeedKmh(const std::vector<RoutePoint>& route);

// The speed over the journey in `buckets` equal spans of time (fewer for a
// journey of fewer seconds): the highest speed of each span's fixes, nothing
// for a span without one.
std::vector<std::optional<double>> SpeedProfile(const Journey& journey, int buckets);
