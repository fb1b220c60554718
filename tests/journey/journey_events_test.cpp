#include "trips/journey_events.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "tests/journey/journey_clips.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(JourneyEvents, SensitivityLevelsAsThresholds) {
  struct Case {
    int level;
    double g;
  };
  for (const Case& c : {Case{0, 1.3}, Case{3, 0.85}, Case{6, 0.4}, Case{-100, 1.3}, Case{127, 0.4}})
    EXPECT_NEAR(GThresholdForSensitivity(c.level), c.g, 1e-9) << c.level;
  const GThresholds demo = GThresholdsForSensitivity(3, 2, 4);
  EXPECT_NEAR(demo.y, 1.0, 1e-9);
  EXPECT_NEAR(demo.z, 0.7, 1e-9);
}

// One clip of 30 s whose G-sensor lines are at rest but for `changes`, each
// (half second, x, y, z).
struct Change {
  int half;
  double x, y, z;
};

Journey WithG(const std::string& name, std::vector<Change> changes) {
  JourneyClip clip = MakeClip(name, 30);
  for (const Change& c : changes) clip.gsensor[c.half] = {c.x, c.y, c.z};
  return GroupJourneys({clip}).front();
}

TEST(JourneyEvents, PeaksOverTheThresholdOnAnyAxis) {
  const GThresholds limits{0.4, 0.4, 0.4};
  struct Case {
    const char* what;
    std::vector<Change> changes;
    std::vector<int> moments;
    std::vector<double> g;
  };
  const std::vector<Case> cases = {
      {"at rest nothing: gravity on z is no peak", {}, {}, {}},
      {"at the threshold nothing", {{4, 0.4, -0.4, 1.4}}, {}, {}},
      {"a run of half seconds is one peak, at its highest",
       {{10, 0.5, 0, 1}, {11, -0.9, 0, 1}, {12, 0.2, 0.6, 1}},
       {5},
       {0.9}},
      {"two runs, two peaks; a jolt on z counts from its rest",
       {{2, 0, -1.1, 1}, {40, 0, 0, 1.6}},
       {1, 20},
       {1.1, 0.6}},
      {"no number is no peak; an endless one is", {{6, kNaN, kNaN, kNaN}, {20, 0, 0, INFINITY}}, {10}, {INFINITY}},
      {"a peak in the last half second", {{59, 0.7, 0, 1}}, {29}, {0.7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<JourneyEvent> events = FindJourneyEvents(WithG("NOR_0001_20261210_083000.avi", c.changes), limits);
    std::vector<int> moments;
    std::vector<double> g;
    for (const JourneyEvent& event : events) {
      EXPECT_EQ(event.kind, JourneyEventKind::GPeak);
      moments.push_back(event.moment);
      g.push_back(event.g);
    }
    EXPECT_EQ(moments, c.moments);
    ASSERT_EQ(g.size(), c.g.size());
    for (std::size_t i = 0; i < g.size(); ++i) {
      if (std::isinf(c.g[i])) EXPECT_EQ(g[i], c.g[i]);
      else EXPECT_NEAR(g[i], c.g[i], 1e-9);
    }
  }
}

// Thresholds are per axis: 0.5 g sideways is a peak only where x is that sensitive.
TEST(JourneyEvents, EachAxisHasItsOwnThreshold) {
  const Journey journey = WithG("NOR_0001_20261210_083000.avi", {{8, 0.5, 0.5, 1}});
  EXPECT_EQ(FindJourneyEvents(journey, GThresholdsForSensitivity(0, 0, 0)).size(), 0u);
  EXPECT_EQ(FindJourneyEvents(journey, GThresholdsForSensitivity(6, 0, 0)).size(), 1u);
  EXPECT_EQ(FindJourneyEvents(journey, GThresholdsForSensitivity(0, 6, 0)).size(), 1u);
}

// Saved clips are events at their start, in time order with the peaks; a peak
// in the seconds a later clip holds counts once, in that clip.
TEST(JourneyEvents, SavedClipsAndOverlaps) {
  JourneyClip first = MakeClip("NOR_0001_20261210_083000.avi", 30);
  first.gsensor[56] = {0, 0.9, 1};  // second 28: a later clip holds it
  JourneyClip event = MakeClip("EVT_0002_20261210_083025.avi", 30);
  event.gsensor[6] = {0, 0.9, 1};  // second 3: the same jolt
  JourneyClip button = MakeClip("MAN_0003_20261210_083055.avi", 30);
  const Journey journey = GroupJourneys({button, first, event}).front();
  const std::vector<JourneyEvent> events = FindJourneyEvents(journey, GThresholds{});
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, JourneyEventKind::GSensorClip);
  EXPECT_EQ(events[0].moment, 25);
  EXPECT_EQ(events[1].kind, JourneyEventKind::GPeak);
  EXPECT_EQ(events[1].moment, 28);
  EXPECT_EQ(events[2].kind, JourneyEventKind::ButtonClip);
  EXPECT_EQ(events[2].moment, 55);
  ASSERT_TRUE(events[2].position);
  EXPECT_DOUBLE_EQ(events[2].position->latitude, 37.5);
}

// An event's place is its second's fix, else the nearest fix of its clip a few
// seconds away, else none.
TEST(JourneyEvents, PlacesNearNoFixSeconds) {
  JourneyClip clip = MakeClip("NOR_0001_20261210_083000.avi", 30);
  for (int s = 10; s < 20; ++s) clip.gps[s].position.reset();
  const Journey journey = GroupJourneys({clip}).front();
  EXPECT_DOUBLE_EQ(PositionNear(journey, 5)->latitude, clip.gps[5].position->latitude);
  EXPECT_DOUBLE_EQ(PositionNear(journey, 12)->latitude, clip.gps[9].position->latitude);
  EXPECT_DOUBLE_EQ(PositionNear(journey, 17)->latitude, clip.gps[20].position->latitude);
  EXPECT_FALSE(PositionNear(journey, 15, 4));
}

}  // namespace
