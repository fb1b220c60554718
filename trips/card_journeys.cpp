/*
 * Finds the clip files of a dash camera's card and reads them into journeys. CardClipPaths finds
 * the card's DCIM folder and, in each subfolder of it that is no link, collects the .AVI regular
 * files whose names give a start time. ReadCardJourneys takes that list when CardRootOf places the
 * path on a card, and otherwise the clips of the path's own folder. It reads each through
 * ReadJourneyClip, passing the caller's ReadProblems to ReadTelemetry, and gives the clips to
 * GroupJourneys.
 */
#include "trips/card_journeys.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "recordings/card_layout.h"
#include "recordings/clip_start_time.h"
#include "recordings/recording_data.h"
#include "trips/telemetry_reader.h"

namespace {

namespace fs = std::filesystem;

// `wanted` must be upper case, since only the name's characters are upper-cased: "clip.avi"
// matches the suffix ".AVI". A name shorter than `wanted` fails first, so the suffix start never
// falls before the name's beginning.
bool NamedIgnoringCase(const std::string& name, std::string_view wanted, bool suffix) {
  if (name.size() < wanted.size()) return false;
  const auto begin = suffix ? name.end() - static_cast<std::ptrdiff_t>(wanted.size()) : name.begin();
  return std::equal(wanted.begin(), wanted.end(), begin,
                    [](char w, char c) { return w == std::toupper(static_cast<unsigned char>(c)); });
}

// The placed clips of one folder, added to `clips`.
void AddFolderClips(const fs::path& folder, std::vector<std::string>& clips) {
  std::error_code ec;
  // The walk stops at the first error, keeping the clips found so far; an unreadable folder adds
  // none.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code kind;
    // An entry whose type cannot be read counts as no regular file and is skipped.
    if (NamedIgnoringCase(name, ".AVI", true) && it->is_regular_file(kind) && ClipStartFromName(name))
      clips.push_back(it->path().string());
  }
}

// The card's DCIM folder, or nothing.
std::optional<fs::path> DcimOf(const fs::path& cardRoot) {
  std::error_code ec;
  for (fs::directory_iterator it(cardRoot, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    // A prefix match on a 4-character name means the whole name is DCIM in any case; the first
    // such directory met is taken.
    if (it->path().filename().string().size() == 4 && NamedIgnoringCase(it->path().filename().string(), "DCIM", false) &&
        it->is_directory(kind) && !it->is_symlink(kind))
      return it->path();
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> CardClipPaths(const std::string& cardRoot) {
  std::vector<std::string> clips;
  const std::optional<fs::path> dcim = DcimOf(cardRoot);
  if (!dcim) return clips;
  std::error_code ec;
  for (fs::directory_iterator it(*dcim, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind) && !it->is_symlink(kind)) AddFolderClips(it->path(), clips);
  }
  return clips;
}

std::optional<JourneyClip> ReadJourneyClip(const std::string& clipPath, ReadProblems& problems) {
  ClipTelemetry telemetry;
  telemetry.clipPath = clipPath;
  telemetry.clipName = fs::path(clipPath).filename().string();
  telemetry.dataPath = DataFilePathFor(clipPath);
  telemetry.start = ClipStartFromName(telemetry.clipName);
  // A name with no start time is dropped before its data file is looked at.
  if (!telemetry.start) return std::nullopt;
  // A clip without data still has its place in the journey: its video plays.
  const bool hasData = !telemetry.dataPath.empty() && ReadTelemetry(telemetry, problems);
  return JourneyClipOf(telemetry, hasData);
}

std::vector<Journey> ReadCardJourneys(const std::string& path, ReadProblems& problems) {
  std::vector<std::string> paths;
  if (const std::optional<std::string> card = CardRootOf(path)) {
    paths = CardClipPaths(*card);
  } else {
    std::error_code ec;
    // Made absolute and normal so that the parent of a bare file name such as "clip.AVI" is its
    // folder rather than an empty path.
    const fs::path at = fs::absolute(path, ec).lexically_normal();
    // If the directory check fails the path is taken for a file and its parent folder searched.
    AddFolderClips(fs::is_directory(at, ec) ? at : at.parent_path(), paths);
  }
  std::vector<JourneyClip> clips;
  clips.reserve(paths.size());
  for (const std::string& clipPath : paths)
    if (std::optional<JourneyClip> clip = ReadJourneyClip(clipPath, problems)) clips.push_back(std::move(*clip));
  return GroupJourneys(std::move(clips));
}
