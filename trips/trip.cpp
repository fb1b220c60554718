/*
 * Finds the clips of a trip and reads their data. ReadTrip accepts a folder, a clip or a data
 * file. For a folder, ReadFolder takes each .avi file whose name gives a recording time and has a
 * readable data file, notes every other one in problems, and sorts the clips by start, then name.
 * A single file becomes a one-clip trip even without a start. ClipSlice copies one clip's lines
 * within a range of seconds into a new trip.
 */
#include "trips/trip.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "recordings/clip_start_time.h"
#include "recordings/recording_data.h"
#include "trips/telemetry_reader.h"

namespace {

namespace fs = std::filesystem;

bool EndsWithIgnoringCase(const std::string& name, std::string_view suffix) {
  return name.size() >= suffix.size() &&
         std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

ClipTelemetry ClipAt(const fs::path& clip) {
  ClipTelemetry telemetry;
  telemetry.clipName = clip.filename().string();
  telemetry.clipPath = clip.string();
  telemetry.dataPath = DataFilePathFor(telemetry.clipPath);
  telemetry.start = ClipStartFromName(telemetry.clipName);
  return telemetry;
}

std::optional<Trip> ReadFolder(const fs::path& folder, ReadProblems& problems, std::string& error) {
  std::vector<fs::path> clips;
  std::error_code ec;
  // The loop ends at the first error, which is then reported instead of a partial list.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    // An entry whose status cannot be read is skipped, without ending the listing.
    if (it->is_regular_file(kind) && EndsWithIgnoringCase(it->path().filename().string(), ".avi"))
      clips.push_back(it->path());
  }
  if (ec) {
    error = "cannot list " + folder.string() + ": " + ec.message();
    return std::nullopt;
  }
  Trip trip;
  trip.name = folder.filename().string();
  for (const fs::path& path : clips) {
    ClipTelemetry clip = ClipAt(path);
    // A clip without a recording time cannot be ordered among the others, so its data is not read.
    if (!clip.start) {
      problems.Note(clip.clipName, ReadFault::UnplacedClip);
      continue;
    }
    if (ReadTelemetry(clip, problems)) {
      trip.clips.push_back(std::move(clip));
    } else {
      problems.Note(clip.clipName, ReadFault::NoDataFile);
    }
  }
  if (trip.clips.empty()) {
    // The message tells an empty folder apart from one whose clips were all set aside.
    error = clips.empty() ? "no clips (*.avi) in " + folder.string()
                          : "no clip in " + folder.string() + " has a data file and a recording time in its name";
    return std::nullopt;
  }
  std::sort(trip.clips.begin(), trip.clips.end(), [](const ClipTelemetry& a, const ClipTelemetry& b) {
    // Every clip kept here has a start, so the dereference holds; the name breaks ties between
    // equal starts.
    return std::tie(*a.start, a.clipName) < std::tie(*b.start, b.clipName);
  });
  return trip;
}

}  // namespace

std::optional<Trip> ReadTrip(const std::string& path, ReadProblems& problems, std::string& error) {
  std::error_code ec;
  fs::path at = fs::path(path).lexically_normal();
  // A trailing separator leaves an empty file name; stepping to the parent makes the folder's own
  // name the trip's name.
  if (at.filename().empty()) at = at.parent_path();
  if (fs::is_directory(at, ec)) return ReadFolder(at, problems, error);
  if (!fs::is_regular_file(at, ec)) {
    error = "no clip, data file or folder at " + path;
    return std::nullopt;
  }
  ClipTelemetry clip = ClipAt(at);
  if (EndsWithIgnoringCase(clip.clipName, ".dat")) {
    // Given a data file itself, that file is read and the clip has no video path.
    clip.dataPath = clip.clipPath;
    clip.clipPath.clear();
  }
  // A single clip is still read without a start; only its samples lack times.
  if (!clip.start) problems.Note(clip.clipName, ReadFault::NoStartTime);
  if (clip.dataPath.empty() || !ReadTelemetry(clip, problems)) {
    error = "no data file that can be read for " + path + (clip.dataPath.empty() ? "" : " (" + clip.dataPath + ")");
    return std::nullopt;
  }
  Trip trip;
  trip.name = clip.clipName;
  trip.clips.push_back(std::move(clip));
  return trip;
}

Trip ClipSlice(const Trip& trip, const ClipTelemetry& clip, int first, int last) {
  Trip slice;
  slice.name = trip.name;
  slice.utcOffsetMinutes = trip.utcOffsetMinutes;
  ClipTelemetry& part = slice.clips.emplace_back();
  part.clipName = clip.clipName;
  part.clipPath = clip.clipPath;
  part.dataPath = clip.dataPath;
  part.start = clip.start;
  for (const GpsLine& line : clip.gps)
    if (line.second >= first && line.second <= last) part.gps.push_back(line);
  for (const GSensorLine& line : clip.gsensor)
    if (line.halfSecond >= 2 * first && line.halfSecond <= 2 * last + 1) part.gsensor.push_back(line);
  return slice;
}
