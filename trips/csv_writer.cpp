/*
 * Builds the CSV export of a trip: a header row, then for each clip its GPS and G-sensor lines
 * merged back into file order by their line numbers. Both kinds of row fill the same 19 columns,
 * each leaving empty the columns the other kind uses. A number that was read is written from its
 * value, while a field that held no readable number keeps its original text.
 */
#include "trips/csv_writer.h"

#include "trips/export_text.h"
#include "trips/trip_time.h"

namespace {

// Empty when TimeOf finds no camera time for the line.
std::string Time(const Trip& trip, const std::optional<CameraMs>& time) {
  return time ? FormatTime(*time, trip.utcOffsetMinutes) : std::string();
}

// A number field: its value, else the text it held in the file.
std::string Number(const std::optional<double>& value, const std::vector<UnreadField>& unread, int field) {
  return value ? NumberText(*value, 9) : CsvField(UnreadText(unread, field));
}

// "lat,lon" in signed decimal degrees, as GIS tools take them; both empty
// where the line's position is no place on the earth.
std::string SignedColumns(const GpsLine& line) {
  const std::optional<GeoPosition> position = SignedPosition(line);
  // A lone comma keeps both columns present but empty.
  return position ? NumberText(position->latitude, 9) + "," + NumberText(position->longitude, 9) : std::string(",");
}

std::string GpsRow(const Trip& trip, const ClipTelemetry& clip, const std::string& name, const GpsLine& line) {
  // A status of 0 means the line had none and gives an empty column. The five commas after the
  // course leave sample, x_g, y_g and z_g empty.
  return "GPS," + name + "," + std::to_string(line.second) + "," + Time(trip, TimeOf(clip, line)) + "," +
         CsvField(line.cameraTime) + "," + CsvField(line.cameraDate) + "," +
         CsvField(line.status != 0 ? std::string(1, line.status) : std::string()) + "," +
         Number(line.latitude, line.unread, 4) + "," + CsvField(line.latitudeHemisphere) + "," +
         Number(line.longitude, line.unread, 6) + "," + CsvField(line.longitudeHemisphere) + "," +
         Number(line.speedKmh, line.unread, 8) + "," + Number(line.courseDegrees, line.unread, 9) + ",,,,," +
         SignedColumns(line) + "\r\n";
}

std::string GSensorRow(const Trip& trip, const ClipTelemetry& clip, const std::string& name, const GSensorLine& line) {
  // halfSecond 25 gives second 12.5. Nine commas after camera_time leave the eight GPS-only
  // columns empty, and two at the end leave lat and lon empty.
  return "GsensorData," + name + "," + NumberText(line.halfSecond / 2.0) + "," + Time(trip, TimeOf(clip, line)) + "," +
         CsvField(line.cameraTime) + ",,,,,,,,," + CsvField(line.sample) + "," + Number(line.x, line.unread, 3) + "," +
         Number(line.y, line.unread, 4) + "," + Number(line.z, line.unread, 5) + ",,\r\n";
}

}  // namespace

std::string CsvText(const Trip& trip) {
  std::string out =
      "record,clip,second,time,camera_time,camera_date,status,latitude,ns,longitude,ew,speed_kmh,course_deg,"
      "sample,x_g,y_g,z_g,lat,lon\r\n";
  for (const ClipTelemetry& clip : trip.clips) {
    const std::string name = CsvField(clip.clipName);
    // Both kinds of line in the order of the file.
    auto gps = clip.gps.begin();
    auto g = clip.gsensor.begin();
    while (gps != clip.gps.end() || g != clip.gsensor.end()) {
      // Takes the GPS line when no G-sensor line is left or its line number is smaller; ties go to
      // the G-sensor line. This keeps file order only when each list is already sorted by line
      // number.
      if (g == clip.gsensor.end() || (gps != clip.gps.end() && gps->lineNumber < g->lineNumber)) {
        out += GpsRow(trip, clip, name, *gps++);
      } else {
        out += GSensorRow(trip, clip, name, *g++);
      }
    }
  }
  return out;
}
