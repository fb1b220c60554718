#include "trips/geojson_writer.h"

#include "trips/export_text.h"
#include "trips/trip_time.h"

namespace {

std::string Coordinates(const GeoPosition& position) {
  return "[" + NumberText(position.longitude, 9) + "," + NumberText(position.latitude, 9) + "]";
}

std::string NumberOrNull(const std::optional<double>& value) { return value ? NumberText(*value, 9) : "null"; }

}  // namespace

std::string GeoJsonText(const Trip& trip) {
  std::string out = "{\"type\":\"FeatureCollection\",\"features\":[\n";
  std::string lines;
  for (const ClipTelemetry& clip : trip.clips) {
    std::string line;
    for (const GpsLine& gps : clip.gps)
      if (const std::optional<GeoPosition> position = TrackPosition(gps))
        line += (line.empty() ? "" : ",") + Coordinates(*position);
    if (!line.empty()) lines += (lines.empty() ? "[" : ",[") + line + "]";
  }
  out += "{\"type\":\"Feature\",\"geometry\":{\"type\":\"MultiLineString\",\"coordinates\":[" + lines +
         "]},\"properties\":{\"name\":" + JsonString(trip.name) + ",\"utc_offset_known\":" +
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
