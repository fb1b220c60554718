/*
 * Collects read faults and turns them into messages. Note counts the lines that hit each fault per
 * file in a map keyed by file name and fault, keeping the line of the first note. Messages then
 * writes one sentence per key, in the map's order: by file name, then by the fault's order in the
 * enum.
 */
#include "trips/read_problems.h"

namespace {

constexpr const char* kKeptAsText = "left out of the tracks and kept as text in CSV";

std::string Lines(int count, const char* one, const char* many) {
  return count == 1 ? std::string("1 ") + one : std::to_string(count) + " " + many;
}

std::string Describe(ReadFault fault, int count, int first) {
  const std::string where = first > 0 ? " (first: line " + std::to_string(first) + ")" : "";
  switch (fault) {
    case ReadFault::NoDataFile: return "no data file that can be read; left out of the trip";
    case ReadFault::NoStartTime:
      return "no recording time in the clip's name (KIND_NUMBER_YYYYMMDD_HHMMSS); its samples have no time";
    case ReadFault::UnplacedClip:
      return "no recording time in the clip's name (KIND_NUMBER_YYYYMMDD_HHMMSS); left out of the trip";
    case ReadFault::NoTelemetry: return "no GPS or G-sensor lines";
    case ReadFault::OverlongLine: return Lines(count, "line", "lines") + " too long to be data" + where + ", skipped";
    case ReadFault::TooMuchData:
      return "more data than a clip holds" + where + "; the rest of the file is not read";
    case ReadFault::PositionUnreadable:
      return Lines(count, "GPS line", "GPS lines") + " with a fix but no readable position" + where +
             ", left out of the tracks";
    case ReadFault::NumberUnreadable:
      return Lines(count, "line", "lines") + " with fields that are no numbers" + where + ", " + kKeptAsText;
    case ReadFault::NumberOutOfRange:
      return Lines(count, "line", "lines") + " with numbers beyond what their fields can hold" + where + ", " +
             kKeptAsText;
  }
  // Reached only for a value outside the enum's named faults; it gives an empty description.
  return {};
}

}  // namespace

void ReadProblems::Note(const std::string& file, ReadFault fault, int line) {
  Count& count = tally_[{file, fault}];
  // Only the first note of a file and fault sets the first line; later notes only count.
  if (count.lines == 0) count.first = line;
  ++count.lines;
}

std::vector<std::string> ReadProblems::Messages() const {
  std::vector<std::string> messages;
  // Each message starts with the file name as it was noted.
  for (const auto& [key, count] : tally_) messages.push_back(key.first + ": " + Describe(key.second, count.lines, count.first));
  return messages;
}
