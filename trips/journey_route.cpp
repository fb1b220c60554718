/*
 * Turns a journey's GPS seconds into route points, then derives a lighter copy of them for a map,
 * a driven length, a top speed and a speed profile over time. JourneyRoute and SpeedProfile walk
 * each clip's seconds up to the lesser of what the journey holds for that clip and the GPS lines
 * the clip has. SimplifyRoute, RouteMetres and MaxSpeedKmh then work only on the point list.
 * SimplifyRoute splits stretches in order of how far their furthest point strays, and switches to
 * even spacing once its work bound is spent.
 */
#include "trips/journey_route.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <queue>

namespace {

constexpr double kEarthRadiusMetres = 6'371'008.8;
constexpr double kFastestCarMetresPerSecond = 250.0 / 3.6;
constexpr std::size_t kWorkPerPoint = 64;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Metres of a point from the segment a–b, on a plane laid on the earth at a.
double MetresFromSegment(const GeoPosition& p, const GeoPosition& a, const GeoPosition& b) {
  // Metres per radian of longitude shrink with the cosine of the latitude, taken at a; over one
  // stretch this flat-plane approximation stays close.
  const double east = kEarthRadiusMetres * std::cos(Radians(a.latitude));
  auto x = [&](const GeoPosition& q) {
    double d = q.longitude - a.longitude;
    // A longitude difference is folded into (-180, 180], so a segment across the antimeridian is
    // measured the short way round: 179 to -179 gives 2 degrees, not -358.
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return Radians(d) * east;
  };
  auto y = [&](const GeoPosition& q) { return Radians(q.latitude - a.latitude) * kEarthRadiusMetres; };
  const double bx = x(b), by = y(b), px = x(p), py = y(p);
  const double length2 = bx * bx + by * by;
  // t is the projection of p onto a–b clamped to the segment's ends; when a and b are the same
  // place, length2 is 0 and the distance is simply from a.
  const double t = length2 > 0 ? std::clamp((px * bx + py * by) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(px - t * bx, py - t * by);
}

// A stretch of the route between two kept points, with its point furthest
// from the line between them.
struct Stretch {
  std::size_t first = 0;
  std::size_t last = 0;
  std::size_t furthest = 0;
  double metres = 0;
  bool operator<(const Stretch& other) const { return metres < other.metres; }
};

Stretch Measure(const std::vector<RoutePoint>& route, std::size_t first, std::size_t last, std::size_t& work) {
  work += last - first;
  // A metres of -1 lets any interior point, whose distance is at least 0, become the furthest on
  // the first comparison.
  Stretch stretch{first, last, first, -1};
  for (std::size_t i = first + 1; i < last; ++i) {
    const double metres = MetresFromSegment(route[i].position, route[first].position, route[last].position);
    if (metres > stretch.metres) {
      stretch.metres = metres;
      stretch.furthest = i;
    }
  }
  return stretch;
}

}  // namespace

std::vector<RoutePoint> JourneyRoute(const Journey& journey) {
  std::vector<RoutePoint> route;
  for (std::size_t i = 0; i < journey.clips.size(); ++i) {
    const JourneyClip& clip = journey.clips[i];
    // The journey's HeldUntil minus the clip's offset bounds the clip's own seconds; the GPS line
    // count bounds them too, so clip.gps is never indexed past its end.
    const int until = std::min(journey.HeldUntil(i) - clip.offset, static_cast<int>(clip.gps.size()));
    for (int second = 0; second < until; ++second) {
      const GpsSecond& gps = clip.gps[second];
      // Seconds without a position are skipped; each kept point's moment is the journey second,
      // the clip's offset plus its second.
      if (gps.position) route.push_back({*gps.position, clip.offset + second, gps.speedKmh});
    }
  }
  return route;
}

std::vector<RoutePoint> SimplifyRoute(const std::vector<RoutePoint>& route, std::size_t maxPoints,
                                      double toleranceMetres) {
  maxPoints = std::max<std::size_t>(maxPoints, 2);
  // With two points or fewer, there is nothing between the ends to weigh.
  if (route.size() <= 2) return route;
  std::vector<bool> kept(route.size(), false);
  kept.front() = kept.back() = true;
  std::size_t count = 2;
  // The stretch that strays furthest is split first, so that stopping at the
  // limit keeps the points that matter most; each split adds one point.
  //
  // A route whose furthest point lies always beside an end (a zigzag from fix
  // to fix) would be weighed over and over: past a bound of work in
  // proportion to its length, the rest of the points are taken evenly.
  const std::size_t workLimit = kWorkPerPoint * route.size();
  std::size_t work = 0;
  std::priority_queue<Stretch> stretches;
  stretches.push(Measure(route, 0, route.size() - 1, work));
  // Each Measure adds the span it scanned to work; for a 1,000-point route, the limit is 64,000
  // scanned points.
  while (!stretches.empty() && count < maxPoints && work < workLimit) {
    const Stretch stretch = stretches.top();
    stretches.pop();
    // The queue yields the largest deviation first, so once one is within tolerance, every stretch
    // still queued is within it too.
    if (stretch.metres <= toleranceMetres) break;
    kept[stretch.furthest] = true;
    ++count;
    // A side with no interior point is not queued, because Measure would find no furthest point in
    // it.
    if (stretch.furthest - stretch.first > 1) stretches.push(Measure(route, stretch.first, stretch.furthest, work));
    if (stretch.last - stretch.furthest > 1) stretches.push(Measure(route, stretch.furthest, stretch.last, work));
  }
  if (work >= workLimit) {
    const std::size_t wanted = std::min(maxPoints, route.size());
    for (std::size_t k = 1; count < wanted && k < wanted; ++k) {
      // Evenly spaced indices from one end to the other: 11 points, 3 wanted, give k=1 → 5 and k=2
      // → 10, which is already kept and is not counted again.
      const std::size_t i = k * (route.size() - 1) / (wanted - 1);
      if (!kept[i]) {
        kept[i] = true;
        ++count;
      }
    }
  }
  std::vector<RoutePoint> simple;
  simple.reserve(count);
  for (std::size_t i = 0; i < route.size(); ++i)
    if (kept[i]) simple.push_back(route[i]);
  return simple;
}

double MetresBetween(const GeoPosition& a, const GeoPosition& b) {
  const double dLat = Radians(b.latitude - a.latitude);
  const double dLon = Radians(b.longitude - a.longitude);
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) +
                   std::cos(Radians(a.latitude)) * std::cos(Radians(b.latitude)) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // The min keeps asin's argument within its domain when rounding lifts h just above 1 for nearly
  // opposite places.
  return 2 * kEarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(h)));
}

double RouteMetres(const std::vector<RoutePoint>& route) {
  double metres = 0;
  for (std::size_t i = 1; i < route.size(); ++i) {
    const double step = MetresBetween(route[i - 1].position, route[i].position);
    // Fixes of the same moment, or out of order, still get one second's allowance, about 69.4 m;
    // fixes 3 s apart may be up to 208.3 m apart.
    const int seconds = std::max(1, route[i].moment - route[i - 1].moment);
    if (step <= kFastestCarMetresPerSecond * seconds) metres += step;
  }
  return metres;
}

std::optional<double> MaxSpeedKmh(const std::vector<RoutePoint>& route) {
  std::optional<double> fastest;
  for (const RoutePoint& point : route)
    if (point.speedKmh && (!fastest || *point.speedKmh > *fastest)) fastest = point.speedKmh;
  return fastest;
}

std::vector<std::optional<double>> SpeedProfile(const Journey& journey, int buckets) {
  const int duration = journey.Duration();
  // Clamped so that there is at least one bucket and no bucket shorter than a second.
  buckets = std::clamp(buckets, 1, duration);
  std::vector<std::optional<double>> profile(static_cast<std::size_t>(buckets));
  for (std::size_t i = 0; i < journey.clips.size(); ++i) {
    const JourneyClip& clip = journey.clips[i];
    const int until = std::min(journey.HeldUntil(i) - clip.offset, static_cast<int>(clip.gps.size()));
    for (int second = 0; second < until; ++second) {
      const std::optional<double>& speed = clip.gps[second].speedKmh;
      if (!speed) continue;
      // Computed in long long so that second × buckets cannot overflow int; with 600 s and 100
      // buckets, second 599 falls in bucket 99.
      const auto bucket = static_cast<std::size_t>(static_cast<long long>(clip.offset + second) * buckets / duration);
      // A moment at or past the duration is put in the last bucket instead of past the end of the
      // profile.
      std::optional<double>& slot = profile[std::min(bucket, profile.size() - 1)];
      if (!slot || *speed > *slot) slot = speed;
    }
  }
  return profile;
}
