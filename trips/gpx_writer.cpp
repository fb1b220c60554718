#include "trips/gpx_writer.h"

#include "platform/program_identity.h"
#include "trips/export_text.h"
#include "trips/trip_time.h"

std::string GpxText(const Trip& trip) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"Zelvik Player " + std::string(platform::ProgramVersion()) + "\"\n"
      "     xmlns=\"http://www.topografix.com/GPX/1/1\"\n"
      "     xmlns:gpxtpx=\"http://www.garmin.com/xmlschemas/TrackPointExtension/v2\"\n"
      "     xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
      "     xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1 http://www.topografix.com/GPX/1/1/gpx.xsd "
      "http://www.garmin.com/xmlschemas/TrackPointExtension/v2 "
      "http://www.garmin.com/xmlschemas/TrackPointExtensionv2.xsd\">\n";
  out += "  <metadata>\n    <name>" + XmlText(trip.name) + "</name>\n";
  if (!trip.utcOffsetMinutes) out += "    <desc>Times are the camera's local time; its time zone is unknown.</desc>\n";
  out += "  </metadata>\n  <trk>\n    <name>" + XmlText(trip.name) + "</name>\n";
  for (const ClipTelemetry& clip : trip.clips) {
    out += "    <trkseg>\n";
    for (const GpsLine& line : clip.gps) {
      const std::optional<GeoPosition> position = TrackPosition(line);
      if (!position) continue;
      out += "      <trkpt lat=\"" + NumberText(position->latitude, 9) + "\" lon=\"" +
             NumberText(position->longitude, 9) + "\">";
      if (const std::optional<CameraMs> time = TimeOf(clip, line))
        out += "<time>" + FormatTime(*time, trip.utcOffsetMinutes) + "</time>";
      if (line.speedKmh || line.courseDegrees) {
        out += "<extensions><gpxtpx:TrackPointExtension>";
        if (line.speedKmh) out += "<gpxtpx:speed>" + NumberText(*line.speedKmh / 3.6, 3) + "</gpxtpx:speed>";
        if (line.courseDegrees) out += "<gpxtpx:course>" + NumberText(*line.courseDegrees, 9) + "</gpxtpx:course>";
        out += "</gpxtpx:TrackPointExtension></extensions>";
      }
      out += "</trkpt>\n";
    }
    out += "    </trkseg>\n";
  }
  out += "  </trk>\n</gpx>\n";
  return out;
}
