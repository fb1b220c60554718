#include "trips/journey_route.h"

#include <cmath>

#include <gtest/gtest.h>

#include "tests/journey/journey_clips.h"
#include "trips/journey_summary.h"

namespace {

std::vector<RoutePoint> Line(int count, double wiggleDegrees) {
  std::vector<RoutePoint> route;
  for (int i = 0; i < count; ++i)
    route.push_back({{37.5 + i * 1e-5, 127.0 + (i % 2) * wiggleDegrees}, 3 * i, 50.0});
  return route;
}

TEST(JourneyRoute, SimplifiedKeepsShapeEndsAndExactMoments) {
  struct Case {
    const char* what;
    std::vector<RoutePoint> route;
    std::size_t fewest;
    std::size_t most;
  };
  const std::vector<Case> cases = {
      {"a straight road: its ends", Line(10'000, 0), 2, 2},
      {"a zigzag of 20 000 points: up to the limit", Line(20'000, 1e-3), kRoutePointLimit * 9 / 10, kRoutePointLimit},
      {"a zigzag of 3 000 points: all of it", Line(3'000, 1e-3), 3'000, 3'000},
      {"wiggles under the tolerance are smoothed", Line(1'000, 1e-6), 2, 2},
      {"a short route as it is", Line(2, 1), 2, 2},
      {"none", {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<RoutePoint> simple = SimplifyRoute(c.route);
    ASSERT_GE(simple.size(), c.fewest);
    ASSERT_LE(simple.size(), c.most);
    if (simple.empty()) continue;
    EXPECT_EQ(simple.front().moment, c.route.front().moment);
    EXPECT_EQ(simple.back().moment, c.route.back().moment);
    for (std::size_t i = 0; i < simple.size(); ++i) {
      EXPECT_EQ(simple[i].moment % 3, 0);  // a point of the route itself, not one made up
      if (i > 0) {
        EXPECT_LT(simple[i - 1].moment, simple[i].moment);
      }
    }
  }
}

TEST(JourneyRoute, ACornerStays) {
  std::vector<RoutePoint> route;
  for (int i = 0; i <= 100; ++i) route.push_back({{37.5 + std::min(i, 50) * 1e-4, 127.0 + std::max(0, i - 50) * 1e-4}, i, {}});
  const std::vector<RoutePoint> simple = SimplifyRoute(route);
  ASSERT_EQ(simple.size(), 3u);
  EXPECT_EQ(simple[1].moment, 50);
}

// The route runs through the seconds with a fix, in time order, the overlap's
// seconds taken from the later clip; a jump of the GPS does not add distance.
TEST(JourneyRoute, FixesDistanceAndSpeed) {
  JourneyClip first = MakeClip("NOR_0001_20261210_083000.avi", 30);
  for (int s = 10; s < 15; ++s) first.gps[s] = {};  // no fix: a tunnel
  first.gps[20].speedKmh = 80;
  first.gps[25].speedKmh = 300;  // held by the next clip: not this journey's
  JourneyClip second = MakeClip("NOR_0002_20261210_083025.avi", 10);
  second.gps[5].position->latitude += 1.0;  // 111 km away for one second
  const Journey journey = GroupJourneys({first, second}).front();
  const std::vector<RoutePoint> route = JourneyRoute(journey);
  ASSERT_EQ(route.size(), 25u + 10u - 5u);
  EXPECT_EQ(route[10].moment, 15);
  EXPECT_EQ(route[19].moment, 24);
  EXPECT_EQ(route[20].moment, 25);
  EXPECT_DOUBLE_EQ(route[20].position.latitude, 37.5);
  // 24 s along the first clip at 10 m/s (the tunnel's 5 s included), then 9 s
  // along the second but the jump there and back; from the first's last place
  // to the second's start is 240 m in a second, a jump too.
  EXPECT_NEAR(RouteMetres(route), 240 + 70, 1.0);
  EXPECT_EQ(MaxSpeedKmh(route), 80.0);

  const std::vector<std::optional<double>> profile = SpeedProfile(journey, 7);
  ASSERT_EQ(profile.size(), 7u);
  EXPECT_EQ(profile[2], std::nullopt);  // seconds 10 to 14: the tunnel
  EXPECT_EQ(profile[4], 80.0);
  EXPECT_EQ(SpeedProfile(journey, 1000).size(), 35u);  // one a second at most
}

TEST(JourneySummary, OneLine) {
  JourneySummary summary{StartMs({2026, 12, 10, 8, 30, 0}), 485, true, 10'449, 104.4, 2};
  EXPECT_EQ(JourneySummaryLine(summary, false),
            "2026-12-10  08:30:00 \u2013 08:38:05  (8 min 5 s)   10.4 km   max 104 km/h   2 events");
  EXPECT_EQ(JourneySummaryLine(summary, true),
            "2026-12-10  08:30:00 \u2013 08:38:05  (8 min 5 s)   6.5 mi   max 65 mph   2 events");
  summary = {StartMs({2026, 12, 31, 23, 0, 0}), 3 * 3600 + 120, false, 0, std::nullopt, 1};
  EXPECT_EQ(JourneySummaryLine(summary, false),
            "2026-12-31  23:00:00 \u2013 02:02:00  (3 h 2 min)   no GPS   1 event");
  summary = {StartMs({2026, 12, 31, 23, 0, 0}), 59, true, 0, std::nullopt, 0};
  EXPECT_EQ(JourneySummaryLine(summary, false), "2026-12-31  23:00:00 \u2013 23:00:59  (59 s)   0 km   no events");
}

}  // namespace
