/*
 * Reads one clip's data file line by line into GPS and G-sensor records, keeping every field. Each
 * number field is trimmed, parsed and checked against its range; text that fails is kept aside and
 * the line's fault is noted. ReadTelemetryFrom stops at limits on bytes and line counts, and notes
 * in problems, under the data file's name, each skipped, unreadable or out-of-range line, and a
 * file with no telemetry at all. ReadTelemetry only opens the file and hands its stream to
 * ReadTelemetryFrom.
 */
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

// What a line's number fields were found to hold.
struct LineFaults {
  bool noNumber = false;    // a field with text that is no number
  bool outOfRange = false;  // a number beyond what its field can hold
};

// A number field within [low, high]: nothing when it is empty; nothing, its
// text kept in `unread` and the fault told, when it is no number or beyond.
std::optional<double> NumberField(std::string_view line, int n, double low, double high, LineFaults& faults,
                                  std::vector<UnreadField>& unread) {
  // Spaces and tabs around the field are removed before parsing, so " 12.5 " reads as 12.5.
  const std::string_view text = Trimmed(DataField(line, n));
  if (text.empty()) return std::nullopt;
  const std::optional<double> value = ReadWholeCDouble(text);
  if (value && std::isfinite(*value) && *value >= low && *value <= high) return value;
  // "inf" and "nan" are words, not readings; a number too large for a double reads as infinite too.
  const bool word = text.find_first_of("iInN") != std::string_view::npos;
  (value && !word ? faults.outOfRange : faults.noNumber) = true;
  unread.push_back({n, std::string(text)});
  return std::nullopt;
}

GpsLine ReadGpsLine(std::string_view line, LineFaults& faults) {
  GpsLine gps;
  gps.cameraTime = Trimmed(DataField(line, 1));
  gps.cameraDate = Trimmed(DataField(line, 2));
  const std::string_view status = SkipLeadingSpaces(DataField(line, 3));
  // Only the first character that is no space is kept, so " A" and "Active" both give 'A'.
  gps.status = status.empty() ? 0 : status[0];
  gps.latitude = NumberField(line, 4, -kMostLatitude, kMostLatitude, faults, gps.unread);
  gps.latitudeHemisphere = Trimmed(DataField(line, 5));
  gps.longitude = NumberField(line, 6, -kMostLongitude, kMostLongitude, faults, gps.unread);
  gps.longitudeHemisphere = Trimmed(DataField(line, 7));
  gps.speedKmh = NumberField(line, 8, 0, kMostSpeedKmh, faults, gps.unread);
  gps.courseDegrees = NumberField(line, 9, 0, 360, faults, gps.unread);
  // 360° and 0° are the same heading; folding it keeps the course below 360, as GpsLine's field
  // promises.
  if (gps.courseDegrees == 360.0) gps.courseDegrees = 0.0;
  return gps;
}

GSensorLine ReadGSensorLine(std::string_view line, LineFaults& faults) {
  GSensorLine g;
  g.cameraTime = Trimmed(DataField(line, 1));
  g.sample = Trimmed(DataField(line, 2));
  g.x = NumberField(line, 3, -kMostG, kMostG, faults, g.unread);
  g.y = NumberField(line, 4, -kMostG, kMostG, faults, g.unread);
  g.z = NumberField(line, 5, -kMostG, kMostG, faults, g.unread);
  return g;
}

}  // namespace

bool ReadTelemetry(ClipTelemetry& telemetry, ReadProblems& problems) {
  const std::string fileName = std::filesystem::path(telemetry.dataPath).filename().string();
  platform::UniqueFile file = platform::OpenRegularFileForReading(telemetry.dataPath);
  // A file that cannot be opened is not noted here; callers decide between NoDataFile and an
  // error.
  if (!file) return false;
  ReadTelemetryFrom(file.get(), fileName, telemetry, problems);
  return true;
}

void ReadTelemetryFrom(std::FILE* data, const std::string& fileName, ClipTelemetry& telemetry,
                       ReadProblems& problems) {
  // Clearing first lets a telemetry be read again without keeping older lines.
  telemetry.gps.clear();
  telemetry.gsensor.clear();
  DataLineReader lines(data);
  std::string buffer;
  for (int number = 1; lines.Next(buffer); ++number) {
    // An overlong line still takes its number, so later line numbers match the file.
    if (lines.Overlong()) {
      problems.Note(fileName, ReadFault::OverlongLine, number);
      continue;
    }
    // Checked before the line is added, so a clip never holds more than kLongestClipSeconds GPS
    // lines or two G-sensor lines per second of that.
    if (lines.BytesRead() > kLargestDataFile || telemetry.gps.size() >= kLongestClipSeconds ||
        telemetry.gsensor.size() >= 2 * kLongestClipSeconds) {
      problems.Note(fileName, ReadFault::TooMuchData, number);
      break;
    }
    std::string_view line = buffer;
    // Removes the carriage return of CRLF line ends, so the last field reads cleanly.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view first = DataField(line, 0);
    LineFaults faults;
    if (first.starts_with("GPS")) {
      GpsLine& gps = telemetry.gps.emplace_back(ReadGpsLine(line, faults));
      // A GPS line's second is its place among the GPS lines alone; other lines do not advance it.
      gps.second = static_cast<int>(telemetry.gps.size()) - 1;
      gps.lineNumber = number;
      // Only a line marked as a fix is expected to have a position; other lines without one are
      // not noted.
      if (gps.status == 'A' && !TrackPosition(gps)) problems.Note(fileName, ReadFault::PositionUnreadable, number);
    } else if (first.starts_with("GsensorData")) {
      GSensorLine& g = telemetry.gsensor.emplace_back(ReadGSensorLine(line, faults));
      g.halfSecond = static_cast<int>(telemetry.gsensor.size()) - 1;
      g.lineNumber = number;
    }
    // Each fault is noted at most once per line, however many of its fields hit it.
    if (faults.noNumber) problems.Note(fileName, ReadFault::NumberUnreadable, number);
    if (faults.outOfRange) problems.Note(fileName, ReadFault::NumberOutOfRange, number);
  }
  if (telemetry.gps.empty() && telemetry.gsensor.empty()) problems.Note(fileName, ReadFault::NoTelemetry);
}
