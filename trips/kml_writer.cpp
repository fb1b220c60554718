/*
 * Writes a trip as one KML document in two passes over the same clips. The first pass draws the
 * track, one geometry per clip inside a single placemark, so clips are not joined to one another.
 * The second pass adds a placemark per GPS line that TrackPosition accepts, carrying its time when
 * TimeOf gives one, with its speed, course, clip and second. Text from the files passes through
 * XmlText before it enters the XML.
 */
#include "trips/kml_writer.h"

#include "trips/export_text.h"
#include "trips/trip_time.h"

namespace {

std::string Coordinates(const GeoPosition& position) {
  // KML coordinates put longitude before latitude; nine decimals keep the fixes' own precision.
  return NumberText(position.longitude, 9) + "," + NumberText(position.latitude, 9);
}

std::string Data(const char* name, const std::string& value) {
  return "<Data name=\"" + std::string(name) + "\"><value>" + value + "</value></Data>";
}

}  // namespace

std::string KmlText(const Trip& trip) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n"
      "  <name>" + XmlText(trip.name) + "</name>\n";
  // Without a known offset, the time stamps below are written without one, and the description
  // says so.
  if (!trip.utcOffsetMinutes)
    out += "  <description>Times are the camera's local time; its time zone is unknown.</description>\n";
  out +=
      "  <Style id=\"track\"><LineStyle><color>ff1e90ff</color><width>4</width></LineStyle></Style>\n"
      "  <Placemark>\n    <name>Track</name>\n    <styleUrl>#track</styleUrl>\n    <MultiGeometry>\n";
  for (const ClipTelemetry& clip : trip.clips) {
    std::string coordinates;
    int count = 0;
    for (const GpsLine& line : clip.gps)
      if (const std::optional<GeoPosition> position = TrackPosition(line)) {
        // Positions are separated by single spaces, as a KML coordinates list requires; a clip
        // without any fix writes nothing at all.
        coordinates += (coordinates.empty() ? "" : " ") + Coordinates(*position);
        ++count;
      }
    // A line needs two positions: a clip with a single fix is a point.
    if (count >= 2)
      out += "      <LineString><tessellate>1</tessellate><coordinates>" + coordinates + "</coordinates></LineString>\n";
    else if (count == 1)
      out += "      <Point><coordinates>" + coordinates + "</coordinates></Point>\n";
  }
  out += "    </MultiGeometry>\n  </Placemark>\n  <Folder>\n    <name>Samples</name>\n";
  for (const ClipTelemetry& clip : trip.clips) {
    for (const GpsLine& line : clip.gps) {
      const std::optional<GeoPosition> position = TrackPosition(line);
      if (!position) continue;
      // TimeOf may give no time, for instance for a clip whose name has no recording time; that
      // sample then has no TimeStamp.
      const std::optional<CameraMs> time = TimeOf(clip, line);
      out += "    <Placemark><name>" + XmlText(clip.clipName) + " " + std::to_string(line.second) + " s</name>";
      if (time) out += "<TimeStamp><when>" + FormatTime(*time, trip.utcOffsetMinutes) + "</when></TimeStamp>";
      out += "<ExtendedData>";
      // Speed and course are written only when they were read as numbers; the clip and second are
      // always written.
      if (line.speedKmh) out += Data("speed_kmh", NumberText(*line.speedKmh, 9));
      if (line.courseDegrees) out += Data("course_deg", NumberText(*line.courseDegrees, 9));
      out += Data("clip", XmlText(clip.clipName)) + Data("second", std::to_string(line.second));
      out += "</ExtendedData><Point><coordinates>" + Coordinates(*position) + "</coordinates></Point></Placemark>\n";
    }
  }
  out += "  </Folder>\n</Document>\n</kml>\n";
  return out;
}
