#include "trips/csv_writer.h"

#include "trips/export_text.h"
#include "trips/trip_time.h"

namespace {

std::string Time(const Trip& trip, const std::optional<CameraMs>& time) {
  return time ? FormatTime(*time, trip.utcOffsetMinutes) : std::string();
}

std::string Number(const std::optional<double>& value) { return value ? NumberText(*value, 9) : std::string(); }

std::string GpsRow(const Trip& trip, const ClipTelemetry& clip, const std::string& name, const GpsLine& line) {
  return "GPS," + name + "," + std::to_string(line.second) + "," + Time(trip, TimeOf(clip, line)) + "," +
         CsvField(line.cameraTime) + "," + CsvField(line.cameraDate) + "," +
         CsvField(line.status != 0 ? std::string(1, line.status) : std::string()) + "," + Number(line.latitude) + "," +
         CsvField(line.latitudeHemisphere) + "," + Number(line.longitude) + "," + CsvField(line.longitudeHemisphere) +
         "," + Number(line.speedKmh) + "," + Number(line.courseDegrees) + ",,,,\r\n";
}

std::string GSensorRow(const Trip& trip, const ClipTelemetry& clip, const std::string& name, const GSensorLine& line) {
  return "GsensorData," + name + "," + NumberText(line.halfSecond / 2.0) + "," + Time(trip, TimeOf(clip, line)) + "," +
         CsvField(line.cameraTime) + ",,,,,,,,," + CsvField(line.sample) + "," + Number(line.x) + "," +
         Number(line.y) + "," + Number(line.z) + "\r\n";
}

}  // namespace

std::string CsvText(const Trip& trip) {
  std::string out =
      "record,clip,second,time,camera_time,camera_date,status,latitude,ns,longitude,ew,speed_kmh,course_deg,"
      "sample,x_g,y_g,z_g\r\n";
  for (const ClipTelemetry& clip : trip.clips) {
    const std::string name = CsvField(clip.clipName);
    // Both kinds of line in the order of the file.
    auto gps = clip.gps.begin();
    auto g = clip.gsensor.begin();
    while (gps != clip.gps.end() || g != clip.gsensor.end()) {
      if (g == clip.gsensor.end() || (gps != clip.gps.end() && gps->lineNumber < g->lineNumber)) {
        out += GpsRow(trip, clip, name, *gps++);
      } else {
        out += GSensorRow(trip, clip, name, *g++);
      }
    }
  }
  return out;
}
