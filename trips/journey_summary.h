#pragma once

#include <optional>
#include <string>

#include "trips/journey.h"
#include "trips/journey_events.h"
#include "trips/journey_route.h"

// What a journey comes to, in one line for its window.
struct JourneySummary {
  CameraMs start = 0;
  int seconds = 0;
  bool hasFixes = false;  // its route has a place at all
  double metres = 0;
  std::optional<double> maxSpeedKmh;
  int events = 0;
};

JourneySummary SummarizeJourney(const Journey& journey, const std::vector<RoutePoint>& route,
                                 const std::vector<JourneyEvent>& events);

// "2026-12-10  08:30:00 – 08:38:00  (8 min 0 s)   10.4 km   max 104 km/h   2 events",
// in miles and mph when `miles`; without fixes "no GPS" in place of distance and speed,
// without a speed no maximum.
std::string JourneySummaryLine(const JourneySummary& summary, bool miles);
