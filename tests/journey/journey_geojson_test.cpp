/*
 * Checks the GeoJSON text that JourneyGeoJson writes for a JourneyDrawing by parsing it back and
 * reading its members: the top-level journey id, duration, clips, speeds and events arrays, and
 * the features told apart by their properties' mark. One test builds a two-clip journey with a gap
 * and events with and without a place; the other checks that routes of zero or one point give no
 * line.
 */
#include "trips/journey_geojson.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/json_document.h"
#include "tests/journey/journey_clips.h"

namespace {

// Fails the test with the parser's error and the text, then returns a default value so the caller
// keeps going.
platform::JsonValue Parsed(const std::string& text) {
  std::string error;
  std::optional<platform::JsonValue> value = platform::ParseJson(text, error);
  EXPECT_TRUE(value) << error << "\n" << text;
  return value.value_or(platform::JsonValue{});
}

// Collects the features whose properties' mark equals `mark`, in document order; the pointers stay
// valid only as long as `doc`.
std::vector<const platform::JsonValue*> FeaturesMarked(const platform::JsonValue& doc, const std::string& mark) {
  std::vector<const platform::JsonValue*> found;
  for (const platform::JsonValue& feature : doc.Member("features")->items)
    if (feature.Member("properties")->Member("mark")->text == mark) found.push_back(&feature);
  return found;
}

// Two clips with a gap, an event clip, a peak without a place: what the map and
// the timeline read, in the order and units they read it.
TEST(JourneyGeoJson, CarriesRouteMarksClipsAndEventsForTheMapAndTimeline) {
  // The first clip runs 0..59; the second starts at 08:31:05, so at offset 65 after a 5 s gap, and
  // its 30 s end the journey at 95.
  std::vector<JourneyClip> clips = {MakeClip("NOR_0001_20261210_083000.avi", 60),
                                    MakeClip("EVT_0002_20261210_083105.avi", 30)};
  Journey journey = GroupJourneys(clips).front();
  JourneyDrawing drawing;
  drawing.id = 7;
  drawing.journey = &journey;
  drawing.route = SimplifyRoute(JourneyRoute(journey));
  drawing.events = {{JourneyEventKind::GSensorClip, 65, GeoPosition{37.51, 127.02}, 0},
                    {JourneyEventKind::GPeak, 70, std::nullopt, 0.61234}};
  // Both a missing speed and an infinite one are expected as JSON null, since JSON has no
  // infinity.
  drawing.speedProfile = {36.0, std::nullopt, std::numeric_limits<double>::infinity()};

  const platform::JsonValue doc = Parsed(JourneyGeoJson(drawing));
  EXPECT_EQ(doc.Member("type")->text, "FeatureCollection");
  EXPECT_EQ(doc.Member("journey")->number, 7);
  EXPECT_EQ(doc.Member("duration")->number, 95);
  ASSERT_EQ(doc.Member("clips")->items.size(), 2u);
  EXPECT_EQ(doc.Member("clips")->items[1].Member("offset")->number, 65);
  EXPECT_EQ(doc.Member("clips")->items[1].Member("seconds")->number, 30);
  EXPECT_EQ(doc.Member("clips")->items[1].Member("kind")->text, "EVT");
  // A speed the page cannot draw is none.
  const auto& speeds = doc.Member("speeds")->items;
  ASSERT_EQ(speeds.size(), 3u);
  EXPECT_EQ(speeds[0].number, 36);
  EXPECT_EQ(speeds[1].kind, platform::JsonValue::Kind::Null);
  EXPECT_EQ(speeds[2].kind, platform::JsonValue::Kind::Null);
  // Every event on the timeline; on the map only those with a place.
  ASSERT_EQ(doc.Member("events")->items.size(), 2u);
  EXPECT_EQ(doc.Member("events")->items[1].Member("event")->text, "G");
  // 0.61234 is expected rounded to two decimals.
  EXPECT_EQ(doc.Member("events")->items[1].Member("g")->number, 0.61);
  const auto events = FeaturesMarked(doc, "event");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->Member("properties")->Member("moment")->number, 65);
  EXPECT_EQ(events[0]->Member("geometry")->Member("coordinates")->items[0].number, 127.02);  // longitude first

  const auto route = FeaturesMarked(doc, "route");
  ASSERT_EQ(route.size(), 1u);
  const auto& points = route[0]->Member("geometry")->Member("coordinates")->items;
  const auto& moments = route[0]->Member("properties")->Member("moments")->items;
  ASSERT_EQ(points.size(), drawing.route.size());
  ASSERT_EQ(moments.size(), points.size());
  // The last route point is second 29 of the clip at offset 65: 65 + 29 = 94.
  EXPECT_EQ(moments.back().number, 94);  // the second clip's last second, past the gap
  EXPECT_EQ(points.front().items[1].number, 37.5);
  ASSERT_EQ(FeaturesMarked(doc, "start").size(), 1u);
  EXPECT_EQ(FeaturesMarked(doc, "end")[0]->Member("properties")->Member("moment")->number, 94);
}

TEST(JourneyGeoJson, AJourneyWithoutFixesOrWithOneHasNoLine) {
  for (int fixes : {0, 1}) {
    SCOPED_TRACE(fixes);
    Journey journey = GroupJourneys({MakeClip("NOR_0001_20261210_083000.avi", 0)}).front();
    JourneyDrawing drawing;
    drawing.journey = &journey;
    // One route point: a start mark is expected but no line, which needs at least two points.
    if (fixes == 1) drawing.route = {{{37.5, 127.0}, 3, 20.0}};
    const platform::JsonValue doc = Parsed(JourneyGeoJson(drawing));
    EXPECT_TRUE(FeaturesMarked(doc, "route").empty());
    EXPECT_EQ(FeaturesMarked(doc, "start").size(), static_cast<std::size_t>(fixes));
    // A clip made with 0 seconds has no data file and counts as a camera clip's 60 s.
    EXPECT_EQ(doc.Member("duration")->number, 60);
  }
}

}  // namespace
