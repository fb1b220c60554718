#pragma once

#include <string>
#include <vector>

#include "trips/journey.h"
#include "trips/journey_events.h"
#include "trips/journey_route.h"

// A journey as the map draws it: one GeoJSON FeatureCollection.
//
//   the route      a LineString of the simplified route, with each point's
//                  moment ("moments") and speed in km/h ("speeds", null without one)
//   start, end     Points of the route's first and last fix ("mark": "start" / "end")
//   events         Points of the events that have a place ("mark": "event", "event":
//                  "EVT", "MAN" or "G", "moment", "g")
//
// and, beside the features, what the timeline shows: "journey" (its id),
// "duration" (seconds), "clips" (each clip's "offset", "seconds" and "kind":
// "N", "EVT", "MAN" or "PRK"), "speeds" (the speed profile in equal spans of
// time, null for a span without a fix) and "events" (every event's "moment" and
// "event", with or without a place). Only numbers and these fixed words reach
// the text: nothing read from a card's names.
struct JourneyDrawing {
  int id = 0;
  const Journey* journey = nullptr;
  std::vector<RoutePoint> route;  // simplified
  std::vector<JourneyEvent> events;
  std::vector<std::optional<double>> speedProfile;
};

std::string JourneyGeoJson(const JourneyDrawing& drawing);

// The spans of the speed profile a drawing carries: one per few seconds, at most this many.
inline constexpr int kSpeedProfileSpans = 600;
