#include "trips/telemetry_reader.h"

#include <cmath>
#include <filesystem>
#include <string_view>

#include "platform/regular_file.h"
#include "recordings/c_number.h"
#include "recordings/data_lines.h"

namespace {

std::string_view Trimmed(std::string_view text) {
  text = SkipLeadingSpaces(text);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A number field: nothing when it is empty; nothing, and `fault` set, when it
// holds anything but one finite number.
std::optional<double> NumberField(std::string_view line, int n, bool& fault) {
  const std::string_view text = Trimmed(DataField(line, n));
  if (text.empty()) return std::nullopt;
  const std::optional<double> value = ReadWholeCDouble(text);
  if (!value || !std::isfinite(*value)) {
    fault = true;
    return std::nullopt;
  }
  return value;
}

// Keeps a value only while `sound` says it is one the field may hold.
std::optional<double> Within(std::optional<double> value, bool sound, bool& fault) {
  if (value && !sound) {
    fault = true;
    return std::nullopt;
  }
  return value;
}

GpsLine ReadGpsLine(std::string_view line, bool& fault) {
  GpsLine gps;
  gps.cameraTime = Trimmed(DataField(line, 1));
  gps.cameraDate = Trimmed(DataField(line, 2));
  const std::string_view status = SkipLeadingSpaces(DataField(line, 3));
  gps.status = status.empty() ? 0 : status[0];
  gps.latitude = NumberField(line, 4, fault);
  gps.latitudeHemisphere = Trimmed(DataField(line, 5));
  gps.longitude = NumberField(line, 6, fault);
  gps.longitudeHemisphere = Trimmed(DataField(line, 7));
  gps.speedKmh = NumberField(line, 8, fault);
  gps.speedKmh = Within(gps.speedKmh, gps.speedKmh >= 0.0, fault);
  gps.courseDegrees = NumberField(line, 9, fault);
  gps.courseDegrees = Within(gps.courseDegrees, gps.courseDegrees >= 0.0 && gps.courseDegrees <= 360.0, fault);
  if (gps.courseDegrees == 360.0) gps.courseDegrees = 0.0;
  return gps;
}

GSensorLine ReadGSensorLine(std::string_view line, bool& fault) {
  GSensorLine g;
  g.cameraTime = Trimmed(DataField(line, 1));
  g.sample = Trimmed(DataField(line, 2));
  g.x = NumberField(line, 3, fault);
  g.y = NumberField(line, 4, fault);
  g.z = NumberField(line, 5, fault);
  return g;
}

}  // namespace

bool ReadTelemetry(ClipTelemetry& telemetry, ReadProblems& problems) {
  const std::string fileName = std::filesystem::path(telemetry.dataPath).filename().string();
  platform::UniqueFile file = platform::OpenRegularFileForReading(telemetry.dataPath);
  if (!file) return false;
  ReadTelemetryFrom(file.get(), fileName, telemetry, problems);
  return true;
}

void ReadTelemetryFrom(std::FILE* data, const std::string& fileName, ClipTelemetry& telemetry,
                       ReadProblems& problems) {
  telemetry.gps.clear();
  telemetry.gsensor.clear();
  DataLineReader lines(data);
  std::string buffer;
  for (int number = 1; lines.Next(buffer); ++number) {
    if (lines.Overlong()) {
      problems.Note(fileName, ReadFault::OverlongLine, number);
      continue;
    }
    if (lines.BytesRead() > kLargestDataFile || telemetry.gps.size() >= kLongestClipSeconds ||
        telemetry.gsensor.size() >= 2 * kLongestClipSeconds) {
      problems.Note(fileName, ReadFault::TooMuchData, number);
      break;
    }
    std::string_view line = buffer;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view first = DataField(line, 0);
    bool fault = false;
    if (first.starts_with("GPS")) {
      GpsLine& gps = telemetry.gps.emplace_back(ReadGpsLine(line, fault));
      gps.second = static_cast<int>(telemetry.gps.size()) - 1;
      gps.lineNumber = number;
      if (gps.status == 'A' && !TrackPosition(gps)) problems.Note(fileName, ReadFault::PositionUnreadable, number);
    } else if (first.starts_with("GsensorData")) {
      GSensorLine& g = telemetry.gsensor.emplace_back(ReadGSensorLine(line, fault));
      g.halfSecond = static_cast<int>(telemetry.gsensor.size()) - 1;
      g.lineNumber = number;
    }
    if (fault) problems.Note(fileName, ReadFault::NumberUnreadable, number);
  }
  if (telemetry.gps.empty() && telemetry.gsensor.empty()) problems.Note(fileName, ReadFault::NoTelemetry);
}
