#include "trips/gpx_writer.h"

#include <cstdio>
#include <cstdlib>

#include "platform/program_identity.h"
#include "trips/export_text.h"
#include "trips/trip_time.h"

namespace {

// The namespace of the player's own GPX extension elements: speed and course,
// each a child of a point's <extensions>, where GDAL's reader finds them.
constexpr const char* kExtensionNamespace = "https://zelvik.org/player/xmlschemas/gpx/1";

// "+09:00", "-03:30", "+00:00".
std::string OffsetText(int minutes) {
  char text[16];
  const int offset = std::abs(minutes);
  std::snprintf(text, sizeof text, "%c%02d:%02d", minutes < 0 ? '-' : '+', offset / 60, offset % 60);
  return text;
}

}  // namespace

std::string GpxText(const Trip& trip) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"Zelvik Player " + std::string(platform::ProgramVersion()) + "\"\n"
      "     xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
      "     xmlns:zelvik=\"" + kExtensionNamespace + "\"\n"
      "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
      "     xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd\">\n";
  // Times are UTC where the camera's time zone is known, as GPX readers
  // expect; the description keeps the clock's own offset.
  out += "  <metadata>\n    <name>" + XmlText(trip.name) + "</name>\n";
  if (trip.utcOffsetMinutes) {
    out += "    <desc>Times are UTC; the camera's clock runs at UTC" + OffsetText(*trip.utcOffsetMinutes) +
           ".</desc>\n";
  } else {
    out += "    <desc>Times are the camera's local time; its time zone is unknown.</desc>\n";
  }
  out += "  </metadata>\n  <trk>\n    <name>" + XmlText(trip.name) + "</name>\n";
  const std::optional<int> utc = trip.utcOffsetMinutes ? std::optional<int>(0) : std::nullopt;
  for (const ClipTelemetry& clip : trip.clips) {
    out += "    <trkseg>\n";
    for (const GpsLine& line : clip.gps) {
      const std::optional<GeoPosition> position = TrackPosition(line);
      if (!position) continue;
      out += "      <trkpt lat=\"" + NumberText(position->latitude, 9) + "\" lon=\"" +
             NumberText(position->longitude, 9) + "\">";
      if (const std::optional<CameraMs> time = TimeOf(clip, line)) {
        const CameraMs at = trip.utcOffsetMinutes ? *time - CameraMs{*trip.utcOffsetMinutes} * 60'000 : *time;
        out += "<time>" + FormatTime(at, utc) + "</time>";
      }
      if (line.speedKmh || line.courseDegrees) {
        // Speed in metres a second and course in degrees as plain elements
        // of the player's own, which GDAL reads as fields of the point. (A
        // nested block such as Garmin's TrackPointExtension is one field of
        // XML text to GDAL, which it misreads as a number.)
        out += "<extensions>";
        if (line.speedKmh) out += "<zelvik:speed>" + NumberText(*line.speedKmh / 3.6, 3) + "</zelvik:speed>";
        if (line.courseDegrees) out += "<zelvik:course>" + NumberText(*line.courseDegrees, 9) + "</zelvik:course>";
        out += "</extensions>";
      }
      out += "</trkpt>\n";
    }
    out += "    </trkseg>\n";
  }
  out += "  </trk>\n</gpx>\n";
  return out;
}
