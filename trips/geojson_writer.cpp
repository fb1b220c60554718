#include "trips/geojson_writer.h"

#include "trips/export_text.h"
#include "trips/trip_time.h"

namespace {

std::string Coordinates(const GeoPosition& position) {
  return "[" + NumberText(position.longitude, 9) + "," + NumberText(position.latitude, 9) + "]";
}

std::string NumberOrNull(const std::optional<double>& value) { return value ? NumberText(*value, 9) : "null"; }

// The track's geometry: each clip's line of two or more positions; a line needs
// two, so a clip with a single fix adds none (its sample's point holds it). A
// trip whose clips have single fixes only is a Point, or a MultiPoint of them.
std::string TrackGeometry(const Trip& trip) {
  std::string lines, points;
  int pointCount = 0;
  for (const ClipTelemetry& clip : trip.clips) {
    std::string line;
    int count = 0;
    for (const GpsLine& gps : clip.gps)
      if (const std::optional<GeoPosition> position = TrackPosition(gps)) {
        line += (line.empty() ? "" : ",") + Coordinates(*position);
        ++count;
      }
    if (count >= 2) lines += (lines.empty() ? "[" : ",[") + line + "]";
    if (count == 1) {
      points += (points.empty() ? "" : ",") + line;
      ++pointCount;
    }
  }
  if (!lines.empty() || pointCount == 0) return "{\"type\":\"MultiLineString\",\"coordinates\":[" + lines + "]}";
  if (pointCount == 1) return "{\"type\":\"Point\",\"coordinates\":" + points + "}";
  return "{\"type\":\"MultiPoint\",\"coordinates\":[" + points + "]}";
}

}  // namespace

std::string GeoJsonText(const Trip& trip) {
  std::string out = "{\"type\":\"FeatureCollection\",\"features\":[\n";
  out += "{\"type\":\"Feature\",\"geometry\":" + TrackGeometry(trip) + ",\"properties\":{\"name\":" + JsonString(trip.name) + ",\"utc_offset_known\":" +
         (trip.utcOffsetMinutes ? "true" : "false") + "}}";
  for (const ClipTelemetry& clip : trip.clips) {
    for (const GpsLine& gps : clip.gps) {
      const std::optional<GeoPosition> position = TrackPosition(gps);
      if (!position) continue;
      const std::optional<CameraMs> time = TimeOf(clip, gps);
      out += ",\n{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":" + Coordinates(*position) +
             "},\"properties\":{\"time\":" +
             (time ? JsonString(FormatTime(*time, trip.utcOffsetMinutes)) : std::string("null")) +
             ",\"speed_kmh\":" + NumberOrNull(gps.speedKmh) + ",\"course_deg\":" + NumberOrNull(gps.courseDegrees) +
             ",\"clip\":" + JsonString(clip.clipName) + ",\"second\":" + std::to_string(gps.second) + "}}";
    }
  }
  return out + "\n]}\n";
}
