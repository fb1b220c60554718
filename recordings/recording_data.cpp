#include "recordings/recording_data.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "platform/regular_file.h"
#include "recordings/c_number.h"
#include "recordings/data_lines.h"

RecordingTables RecordingTrack{};

const GpsSample& GpsSampleAt(int second) { return RecordingTrack.gps[std::clamp(second, 0, kGpsCapacity - 1)]; }

namespace {

constexpr std::string_view kDat = "dat";

// The file's 8-bit characters widen one to one; a longer text is cut to 14.
void StoreText(char16_t (&target)[kPositionTextUnits], std::string_view text) {
  std::fill(std::begin(target), std::end(target), u'\0');
  const std::size_t n = std::min<std::size_t>(text.size(), kPositionTextUnits - 1);
  for (std::size_t i = 0; i < n; ++i) target[i] = static_cast<unsigned char>(text[i]);
}

std::int32_t ToInt32(long value) {
  return static_cast<std::int32_t>(std::clamp<long>(value, std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max()));
}

// Sector 0 is centred on course 0; courses of 338 and more fall into sector 7
// rather than wrapping to 0. The result is kept in 8 bits as it comes.
std::uint8_t HeadingSectorFor(std::int32_t course) {
  long long s = static_cast<long long>(course) + 22;
  if (s >= 360) s = 359;
  return static_cast<std::uint8_t>(s / 45);
}

void StoreGpsLine(std::string_view line, GpsSample& sample) {
  const std::string_view status = SkipLeadingSpaces(DataField(line, 3));
  sample.fixStatus = status.empty() ? u'\0' : static_cast<unsigned char>(status[0]);
  StoreText(sample.latitudeText, SkipLeadingSpaces(DataField(line, 4)));
  StoreText(sample.longitudeText, SkipLeadingSpaces(DataField(line, 6)));
  sample.speedKmh = ToInt32(ReadCInteger(DataField(line, 8)));
  sample.headingSector = HeadingSectorFor(ToInt32(ReadCInteger(DataField(line, 9))));
}

void StoreGSensorLine(std::string_view line, GSensorSample& sample) {
  sample.x = static_cast<float>(ReadCDouble(DataField(line, 3)));
  sample.y = static_cast<float>(ReadCDouble(DataField(line, 4)));
  sample.z = static_cast<float>(ReadCDouble(DataField(line, 5)));
}

// Characters of a UTF-8 name: each begins at a byte that is no continuation byte
// (10xxxxxx), so a byte that belongs to no character counts as one of its own.
bool StartsCharacter(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// The offset just past `count` characters from `from`, or npos when fewer follow.
std::size_t AfterCharacters(const std::string& text, std::size_t from, std::size_t count) {
  std::size_t at = from;
  for (std::size_t n = 0; n < count; ++n) {
    if (at >= text.size()) return std::string::npos;
    do ++at;
    while (at < text.size() && !StartsCharacter(text[at]));
  }
  return at;
}

// The offset where the last `count` characters begin (0 when the text is shorter).
std::size_t StartOfLastCharacters(const std::string& text, std::size_t count) {
  std::size_t at = text.size();
  for (std::size_t n = 0; n < count && at > 0; ++n) {
    do --at;
    while (at > 0 && !StartsCharacter(text[at]));
  }
  return at;
}

}  // namespace

std::string DataFilePathFor(const std::string& clipPath) {
  const std::size_t slash = clipPath.rfind('/');
  if (slash == std::string::npos || slash == 0) return {};
  const std::size_t nameStart = slash + 1;
  const std::size_t nameRest = AfterCharacters(clipPath, nameStart, kDat.size());
  if (nameRest == std::string::npos) return {};  // no three characters of name to replace

  std::string result = clipPath.substr(0, nameStart) + std::string(kDat) + clipPath.substr(nameRest);
  result.replace(StartOfLastCharacters(result, kDat.size()), std::string::npos, kDat);
  return result;
}

void LoadRecordingData(const std::string& dataPath) {
  platform::UniqueFile file = platform::OpenRegularFileForReading(dataPath);
  if (!file) {
    RecordingTrack.gpsCount = 0;
    RecordingTrack.gsensorCount = 0;
    RecordingTrack.loaded = 0;
    return;
  }
  LoadRecordingDataFrom(file.get());
}

void LoadRecordingDataFrom(std::FILE* data) {
  RecordingTables& track = RecordingTrack;
  track.gpsCount = 0;
  track.gsensorCount = 0;

  DataLineReader lines(data);
  std::string buffer;
  // Lines past the tables' capacities are never used, so reading stops once both are full.
  while ((track.gpsCount < kGpsCapacity || track.gsensorCount < kGSensorCapacity) && lines.Next(buffer)) {
    std::string_view line = buffer;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view first = DataField(line, 0);
    if (first.starts_with("GPS")) {
      if (track.gpsCount < kGpsCapacity) StoreGpsLine(line, track.gps[track.gpsCount++]);
    } else if (first.starts_with("GsensorData")) {
      if (track.gsensorCount < kGSensorCapacity) StoreGSensorLine(line, track.gsensor[track.gsensorCount++]);
    }
  }
  track.loaded = 1;
}
