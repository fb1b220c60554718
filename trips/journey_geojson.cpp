/*
 * Writes a journey's drawing as one JSON text. The route line, its start and end points and the
 * events that have a place become GeoJSON features. Beside them sit the journey's id, duration,
 * clips, speed profile and every event, for the timeline. Each value written is a number or one of
 * the fixed words here, so nothing is escaped.
 */
#include "trips/journey_geojson.h"

#include <cmath>

#include "trips/export_text.h"

namespace {

// Any kind not named, Normal included, gives "N".
const char* KindWord(RecordingKind kind) {
  switch (kind) {
    case RecordingKind::GSensorEvent: return "EVT";
    case RecordingKind::Button: return "MAN";
    case RecordingKind::Parking: return "PRK";
    case RecordingKind::Normal: break;
  }
  return "N";
}

const char* EventWord(JourneyEventKind kind) {
  switch (kind) {
    case JourneyEventKind::GSensorClip: return "EVT";
    case JourneyEventKind::ButtonClip: return "MAN";
    case JourneyEventKind::GPeak: break;
  }
  return "G";
}

// [longitude,latitude], as GeoJSON orders them.
std::string Coordinates(const GeoPosition& position) {
  return "[" + NumberText(position.longitude, 7) + "," + NumberText(position.latitude, 7) + "]";
}

// A number the page can read: null for none, and within what any sensor could say.
std::string Measure(const std::optional<double>& value, int decimals) {
  // NaN and infinity are not JSON numbers, so they become null. The clamp to ±1e6 keeps the text
  // short; for example, 1e300 gives "1000000".
  if (!value || !std::isfinite(*value)) return "null";
  return NumberText(std::fmax(-1e6, std::fmin(*value, 1e6)), decimals);
}

std::string SpeedOrNull(const std::optional<double>& speed) { return Measure(speed, 1); }

std::string PointFeature(const GeoPosition& position, const std::string& properties) {
  return "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":" + Coordinates(position) +
         "},\"properties\":{" + properties + "}}";
}

std::string RouteFeature(const std::vector<RoutePoint>& route) {
  std::string coordinates, moments, speeds;
  for (const RoutePoint& point : route) {
    // The three arrays grow together, so the moments list decides the comma for all of them, since
    // it gains an entry for every point.
    const char* comma = moments.empty() ? "" : ",";
    coordinates += comma + Coordinates(point.position);
    moments += comma + std::to_string(point.moment);
    speeds += comma + SpeedOrNull(point.speedKmh);
  }
  return "{\"type\":\"Feature\",\"geometry\":{\"type\":\"LineString\",\"coordinates\":[" + coordinates +
         "]},\"properties\":{\"mark\":\"route\",\"moments\":[" + moments + "],\"speeds\":[" + speeds + "]}}";
}

}  // namespace

std::string JourneyGeoJson(const JourneyDrawing& drawing) {
  // `drawing.journey` must point to a journey; it is dereferenced here without a check.
  const Journey& journey = *drawing.journey;
  std::vector<std::string> features;
  // A line needs two points; a route of one fix is only its start and end.
  if (drawing.route.size() >= 2) features.push_back(RouteFeature(drawing.route));
  // A one-fix route gives a start and an end at the same place.
  if (!drawing.route.empty()) {
    features.push_back(PointFeature(drawing.route.front().position,
                                    "\"mark\":\"start\",\"moment\":" + std::to_string(drawing.route.front().moment)));
    features.push_back(PointFeature(drawing.route.back().position,
                                    "\"mark\":\"end\",\"moment\":" + std::to_string(drawing.route.back().moment)));
  }
  std::string events;
  for (const JourneyEvent& event : drawing.events) {
    const std::string properties = "\"event\":\"" + std::string(EventWord(event.kind)) +
                                   "\",\"moment\":" + std::to_string(event.moment) + ",\"g\":" + Measure(event.g, 2);
    // An event without a place still goes into "events", so the timeline shows it even though the
    // map cannot.
    if (event.position) features.push_back(PointFeature(*event.position, "\"mark\":\"event\"," + properties));
    events += (events.empty() ? "{" : ",{") + properties + "}";
  }
  std::string clips;
  for (const JourneyClip& clip : journey.clips) {
    clips += (clips.empty() ? "{" : ",{") + std::string("\"offset\":") + std::to_string(clip.offset) +
             ",\"seconds\":" + std::to_string(clip.seconds) + ",\"kind\":\"" + KindWord(clip.kind) + "\"}";
  }
  std::string speeds;
  for (const std::optional<double>& speed : drawing.speedProfile) speeds += (speeds.empty() ? "" : ",") + SpeedOrNull(speed);

  std::string text = "{\"type\":\"FeatureCollection\",\"journey\":" + std::to_string(drawing.id) +
                     ",\"duration\":" + std::to_string(journey.Duration()) + ",\"clips\":[" + clips + "],\"speeds\":[" +
                     speeds + "],\"events\":[" + events + "],\"features\":[";
  // The features come in this order: route, start, end, then the events that have a place.
  for (std::size_t i = 0; i < features.size(); ++i) text += (i == 0 ? "" : ",") + features[i];
  return text + "]}";
}
