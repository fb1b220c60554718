/*
 * Makes an evidence package for one moment of a clip: a folder with the clip and data files the
 * window around the moment touches, an excerpt not re-encoded, the frame as PNG and BMP, a GPX
 * track and CSV telemetry when there is data, a PDF report, a sealed manifest and, given a key,
 * its detached signature. MakeEvidencePackage first checks the clip and the target, reads the
 * frame, the trip data and the journey, and gathers the window's telemetry into ReportFacts on the
 * time line of the moment's clip. Only then does it write, all of it into a staging folder beside
 * the target. Any failure returns with outcome.error set; the staging folder is renamed onto the
 * target as the last step, and Keep is called only after that rename.
 */
#include "evidence/evidence_package.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>

#include "device/card_time_zone.h"
#include "evidence/evidence_manifest.h"
#include "evidence/package_folder.h"
#include "evidence/evidence_report.h"
#include "evidence/evidence_window.h"
#include "evidence/record_facts.h"
#include "platform/checksum.h"
#include "platform/openpgp_signature.h"
#include "platform/program_identity.h"
#include "platform/raster/packed_dib.h"
#include "platform/raster/pdf_document.h"
#include "platform/raster/picture_files.h"
#include "platform/whole_file.h"
#include "trips/card_journeys.h"
#include "trips/csv_writer.h"
#include "trips/export_text.h"
#include "trips/gpx_writer.h"
#include "trips/trip.h"
#include "trips/trip_time.h"

namespace {

namespace fs = std::filesystem;

// The excerpt is excerpt.avi, or excerpt.mkv when its video is H.265.
constexpr const char* kExcerptStem = "excerpt";
// The names the package writes itself; a copied clip or data file carrying one of them is refused
// rather than let the two collide.
constexpr const char* kMadeNames[] = {"frame.png",   "frame.bmp",   "track.gpx",   "telemetry.csv", "report.pdf",
                                      "excerpt.avi", "excerpt.mkv", kManifestName, kSignatureName};

// The current time in UTC to the second, ISO 8601 with a trailing Z; gmtime_r is the POSIX
// thread-safe form.
std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Minutes east of UTC as text: -270 gives "UTC-04:30", 330 gives "UTC+05:30", 0 gives "UTC+00:00".
std::string OffsetText(int minutes) {
  char text[16];
  std::snprintf(text, sizeof text, "UTC%c%02d:%02d", minutes < 0 ? '-' : '+', std::abs(minutes) / 60,
                std::abs(minutes) % 60);
  return text;
}

// The picture as a complete BMP file, held in a string for PackageBuilder::Write.
std::string BmpBytes(const platform::Bitmap& picture) {
  const std::vector<std::uint8_t> bmp = platform::raster::BmpFile(platform::raster::PackedDib(picture));
  return std::string(bmp.begin(), bmp.end());
}

// The first GPS line of that whole second, by a linear scan; none when the clip has no line for
// it.
std::optional<GpsLine> GpsOfSecond(const ClipTelemetry& clip, int second) {
  for (const GpsLine& line : clip.gps)
    if (line.second == second) return line;
  return std::nullopt;
}

// The same for the g-sensor line of a half-second index.
std::optional<GSensorLine> GSensorOfHalf(const ClipTelemetry& clip, int half) {
  for (const GSensorLine& line : clip.gsensor)
    if (line.halfSecond == half) return line;
  return std::nullopt;
}

// Empty when the target can be used, else the reason. A missing folder is not made, only its
// parent, because the staging folder is made beside it and later renamed into its place; an
// existing target must be an empty folder.
std::string CheckTarget(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(folder, ec)) {
    fs::create_directories(folder.parent_path(), ec);
    return ec ? "cannot make " + folder.parent_path().string() + ": " + ec.message() : std::string();
  }
  if (!fs::is_directory(folder, ec)) return folder.string() + " is no folder";
  if (!fs::is_empty(folder, ec)) return folder.string() + " already holds files; give a new or empty folder";
  return {};
}


// Resolves links and dot segments where the path exists, falling back to a normalized absolute
// path, so two spellings of one clip compare equal.
fs::path SamePath(const std::string& path) {
  std::error_code ec;
  const fs::path canonical = fs::weakly_canonical(path, ec);
  return ec ? fs::absolute(path, ec).lexically_normal() : canonical;
}

// The journey the clip belongs to and its place in it; a clip whose name tells
// no time makes a journey of its own, as long as the clip runs.
Journey JourneyOf(const fs::path& clipPath, double clipSeconds, std::size_t& index) {
  ReadProblems ignored;  // the window's clips tell their own problems when they are read again
  const fs::path wanted = SamePath(clipPath.string());
  // Every journey on the card is searched for the clip; the matching journey is moved out of the
  // list ReadCardJourneys returned, with index set to the clip's place in it.
  for (Journey& journey : ReadCardJourneys(clipPath.string(), ignored))
    for (std::size_t i = 0; i < journey.clips.size(); ++i)
      if (SamePath(journey.clips[i].clipPath) == wanted) {
        index = i;
        return std::move(journey);
      }
  // The lone clip runs whole seconds rounded up, at least one: 59.2 gives 60, 0 gives 1.
  JourneyClip alone;
  alone.clipPath = clipPath.string();
  alone.clipName = clipPath.filename().string();
  alone.seconds = std::max(1, static_cast<int>(std::ceil(clipSeconds)));
  index = 0;
  return Journey{{alone}};
}

bool IsMadeName(const std::string& name) {
  return std::any_of(std::begin(kMadeNames), std::end(kMadeNames), [&](const char* made) { return name == made; });
}

// The seconds of a window's part on the time line of the clip the moment lies
// in (negative before it, past its end after it).
int Rebased(double seconds, const Journey& journey, std::size_t clip, std::size_t reference) {
  // Whole seconds plus the distance between the two clips' offsets: 5.7 in a clip at offset 120,
  // with the moment's clip at 60, gives 5 + 120 - 60 = 65.
  return static_cast<int>(std::floor(seconds)) + journey.clips[clip].offset - journey.clips[reference].offset;
}

std::string SecondsText(double seconds) { return NumberText(seconds, 1) + " s"; }

std::string ExcerptNote(const EvidenceWindow& window, const Journey& journey, const platform::ClipExcerpt& excerpt) {
  const EvidenceWindow::Part& first = window.parts.front();
  const EvidenceWindow::Part& last = window.parts.back();
  std::string note = kExcerptStem + excerpt.extension + ", " + SecondsText(excerpt.seconds) + " from " +
                     SecondsText(excerpt.firstPartStartSeconds) + " of " +
                     ValidUtf8(journey.clips[first.clip].clipName) + " to " + SecondsText(last.toSeconds) + " of " +
                     ValidUtf8(journey.clips[last.clip].clipName) + " (" + std::to_string(window.parts.size()) +
                     (window.parts.size() == 1 ? " clip" : " clips") + ", not re-encoded)";
  if (std::fabs(excerpt.firstPartStartSeconds - first.fromSeconds) >= 0.001)
    note += "; it starts at the key frame " + SecondsText(first.fromSeconds - excerpt.firstPartStartSeconds) +
            " before the window";
  return note;
}
}  // namespace

EvidenceOutcome MakeEvidencePackage(const EvidenceRequest& request, platform::ClipPictureReader& pictures,
                                    platform::ClipExcerptWriter& excerpts, const EvidenceProgress& progress) {
  // Progress is optional; an empty function is never called.
  auto step = [&](double share, const std::string& what) {
    if (progress) progress(share, what);
  };
  EvidenceOutcome outcome;
  std::error_code ec;
  const fs::path clipPath = fs::absolute(request.clipPath, ec);
  const std::string clipName = clipPath.filename().string();
  // ec only keeps the filesystem calls from throwing; a path that fails this test is reported as
  // no clip.
  if (!fs::is_regular_file(clipPath, ec)) {
    outcome.error = "no clip at " + request.clipPath;
    return outcome;
  }
  const fs::path target = fs::absolute(request.folder, ec).lexically_normal();
  // A target given with a trailing slash normalizes to an empty file name, so out/ becomes out.
  const fs::path folder = target.filename().empty() ? target.parent_path() : target;
  if (outcome.error = CheckTarget(folder); !outcome.error.empty()) return outcome;

  step(0, "reading the clip");
  std::string problem;
  // The frame is read before the staging folder exists, so a clip that cannot be decoded at the
  // moment stops the package before anything of it is written.
  std::optional<platform::ClipPicture> frame = pictures.PictureAt(clipPath.string(), request.atSeconds, problem);
  if (!frame) {
    outcome.error = "no picture of " + clipName + " at " + NumberText(request.atSeconds, 3) + " s: " + problem;
    return outcome;
  }

  // The clip's data, when it has any.
  ReadProblems problems;
  std::string noTrip;
  std::optional<Trip> trip = ReadTrip(clipPath.string(), problems, noTrip);
  // Without data the package still goes on: the trip holds the clip alone, with no telemetry and a
  // start taken from its name.
  if (!trip) {
    outcome.notes.push_back(noTrip + ": the package has no data of the moment");
    trip = Trip{clipName, {ClipTelemetry{clipName, clipPath.string(), {}, {}, {}, {}}}, std::nullopt};
    trip->clips[0].start = ClipStartFromName(clipName);
  }
  // The offset comes from the card's config.sys and may be absent; the time zone note below tells
  // which.
  trip->utcOffsetMinutes = UtcOffsetOfCardHolding(clipPath.string());
  const ClipTelemetry& clip = trip->clips.front();
  const int second = static_cast<int>(std::floor(request.atSeconds));

  // The window on the clip's journey, and the data of every clip it touches.
  step(0.02, "reading the journey");
  // Set by JourneyOf to the moment's clip's index in the journey.
  std::size_t reference = 0;
  const Journey journey = JourneyOf(clipPath, frame->clipSeconds, reference);
  const EvidenceWindow window =
      WindowAround(journey, reference, request.atSeconds, request.beforeSeconds, request.afterSeconds);
  if (window.parts.empty()) {
    outcome.error = "the window around " + NumberText(request.atSeconds, 3) + " s of " + clipName + " holds no video";
    return outcome;
  }
  if (window.cutAtStart)
    outcome.notes.push_back("the window starts where the journey starts, " +
                            SecondsText(window.atMoment - window.fromMoment) + " before the moment");
  if (window.cutAtEnd)
    outcome.notes.push_back("the window ends where the journey ends, " +
                            SecondsText(window.toMoment - window.atMoment) + " after the moment");
  Trip windowTrip{clipName, {}, trip->utcOffsetMinutes};
  std::vector<std::pair<std::string, std::string>> originals;  // each clip of the window and its data file
  ReportFacts facts;
  for (const EvidenceWindow::Part& part : window.parts) {
    const JourneyClip& partClip = journey.clips[part.clip];
    std::string noData;
    // The moment's clip reuses the trip read above, whose data path is empty when it had no data;
    // other clips are read now, their problems gathered in the same list.
    std::optional<Trip> partTrip = part.clip == reference ? trip : ReadTrip(partClip.clipPath, problems, noData);
    const std::string dataPath = partTrip ? partTrip->clips.front().dataPath : std::string();
    // Every clip of the window is recorded for copying, with or without data.
    originals.emplace_back(partClip.clipPath, dataPath);
    if (!partTrip || dataPath.empty()) continue;
    // The whole seconds the part covers: from 12.4 to 30.0 takes seconds 12 to 29.
    const int first = static_cast<int>(std::floor(part.fromSeconds));
    const int last = static_cast<int>(std::ceil(part.toSeconds)) - 1;
    ClipTelemetry slice = ClipSlice(*partTrip, partTrip->clips.front(), first, last).clips.front();
    // Moves the slice onto the moment's clip's time line; g-sensor lines count half seconds, so
    // they shift by twice as much, 120 for a shift of 60 seconds.
    const int shift = partClip.offset - journey.clips[reference].offset;
    for (GSensorLine line : slice.gsensor) {
      line.halfSecond += 2 * shift;
      facts.gsensorSlice.push_back(line);
    }
    for (const GpsLine& line : slice.gps) {
      // Speeds come only from valid fixes ('A') that carry one.
      if (line.status == 'A' && line.speedKmh) facts.speeds.push_back({line.second + shift + 0.0, *line.speedKmh});
      if (const std::optional<GeoPosition> place = TrackPosition(line)) facts.route.push_back(*place);
    }
    ReadDeviceInfo(dataPath, facts.record);
    windowTrip.clips.push_back(std::move(slice));
  }
  for (const std::string& message : problems.Messages()) outcome.notes.push_back(message);
  if (windowTrip.clips.empty()) outcome.notes.push_back("no clip of the window has a data file: the package has no track or telemetry");

  facts.clipName = clipName;
  facts.atSeconds = request.atSeconds;
  facts.frame = frame->picture;
  // The camera's clock at the moment: the clip's start plus the moment in milliseconds, rounded.
  if (clip.start) {
    facts.cameraTime = FormatTime(StartMs(*clip.start) + std::llround(request.atSeconds * 1000), trip->utcOffsetMinutes);
  }
  facts.timeZoneNote = trip->utcOffsetMinutes
                           ? OffsetText(*trip->utcOffsetMinutes) + ", the time zone the card's config.sys sets"
                           : "the camera's local time; no config.sys on the card tells its time zone";
  // The moment's own GPS and g-sensor lines come from its clip alone: second 12 and half 25 for a
  // moment at 12.7 s.
  facts.gps = GpsOfSecond(clip, second);
  if (facts.gps) facts.momentPosition = TrackPosition(*facts.gps);
  ReadCarOfCard(clipPath.string(), facts.record);
  facts.gsensor = GSensorOfHalf(clip, static_cast<int>(std::floor(request.atSeconds * 2)));
  // The window's ends on the same time line, the last second counted as in the slices: the end
  // rounded up, minus one.
  facts.firstSecond = Rebased(window.parts.front().fromSeconds, journey, window.parts.front().clip, reference);
  facts.lastSecond =
      Rebased(std::ceil(window.parts.back().toSeconds) - 1, journey, window.parts.back().clip, reference);
  facts.madeUtc = UtcNow();
  facts.playerVersion = platform::ProgramVersion();

  // Everything is written here; on an early return Keep is never called.
  StagingFolder staging(folder);
  if (staging.Path().empty()) {
    outcome.error = "cannot make a folder beside " + folder.string() + ": " + staging.Error();
    return outcome;
  }
  PackageBuilder package(staging.Path());
  step(0.05, "copying the clips");
  std::vector<std::string> copied;
  // Clip and data files keep their names; two clips of one name from different folders, or a clip
  // named like a made file, stop the package rather than overwrite one another.
  for (const auto& [original, data] : originals) {
    for (const std::string& path : {original, data}) {
      if (path.empty()) continue;
      const std::string name = fs::path(path).filename().string();
      if (IsMadeName(name) || std::find(copied.begin(), copied.end(), name) != copied.end()) {
        outcome.error = "cannot copy " + path + ": the package holds a file of that name already";
        return outcome;
      }
      copied.push_back(name);
      if (!package.Copy(path, path == original ? "clip" : "data")) {
        outcome.error = "cannot make the package " + folder.string() + ": " + package.Error();
        return outcome;
      }
    }
  }

  std::vector<platform::ClipPart> parts;
  for (const EvidenceWindow::Part& part : window.parts)
    parts.push_back({journey.clips[part.clip].clipPath, part.fromSeconds, part.toSeconds});
  step(0.1, "cutting the excerpt");
  // The writer gets the path without an extension and picks it; its share of 0 to 1 maps onto 0.1
  // to 0.9, so 0.5 shows as 0.5.
  const std::optional<platform::ClipExcerpt> excerpt = excerpts.Write(
      parts, (staging.Path() / kExcerptStem).string(), [&](double share) { step(0.1 + 0.8 * share, "cutting the excerpt"); },
      problem);
  if (!excerpt) {
    outcome.error = "cannot make the package " + folder.string() + ": the excerpt: " + problem;
    return outcome;
  }
  const std::string excerptName = kExcerptStem + excerpt->extension;
  facts.excerptNote = ExcerptNote(window, journey, *excerpt);

  // A map needs a tile source and at least one route point; a map that cannot be drawn gives a
  // note, not a failure.
  if (request.mapTiles != nullptr && !facts.route.empty()) {
    step(0.9, "drawing the map");
    const ReportRect place = ReportRoutePlace();
    facts.routeMap = DrawRouteMap(*request.mapTiles, ViewOfRoute(facts.route, place.width, place.height, kRouteInset),
                                  place.width, place.height);
    if (!facts.routeMap)
      outcome.notes.push_back("the report's route has no map: no tile source holds that place (map not available)");
  }
  step(0.92, "writing the report");
  // Stops at the first file that fails; track and telemetry are left out when no clip of the
  // window had data.
  bool made = package.Add(excerptName, "excerpt") &&
              package.Write("frame.png", "frame-png", platform::raster::PngBytes(frame->picture)) &&
              package.Write("frame.bmp", "frame-bmp", BmpBytes(frame->picture)) &&
              (windowTrip.clips.empty() || (package.Write("track.gpx", "track", GpxText(windowTrip)) &&
                                            package.Write("telemetry.csv", "telemetry", CsvText(windowTrip))));
  if (made) {
    // The report lists the sums of the files written so far, so it is written after them and does
    // not list itself.
    facts.clipSha256 = package.Sha256Of(clipName);
    for (const ManifestFile& file : package.Files()) facts.fileSums.emplace_back(file.name, file.sha256);
    std::string pdfError;
    const std::string pdf = platform::raster::PagesPdf(
        kReportWidth, kReportHeight, kReportPages,
        {"Evidence report: " + ValidUtf8(clipName), std::string("Zelvik Player ") + facts.playerVersion},
        [&](platform::raster::DocumentPage& page, int index) { DrawEvidenceReport(page, facts, index); }, pdfError);
    made = package.Write("report.pdf", "report", pdf);
  }
  if (!made) {
    outcome.error = "cannot make the package " + folder.string() + ": " + package.Error();
    return outcome;
  }

  // The manifest lists package.Files(), which holds report.pdf but neither the manifest nor the
  // signature, as those two are written directly rather than through the builder.
  Manifest manifest{facts.playerVersion, facts.madeUtc, clipName, request.atSeconds, facts.cameraTime,
                    facts.timeZoneNote, package.Files()};
  const std::string manifestText = ManifestText(manifest);
  if (const std::string failed = platform::WriteWholeFile((staging.Path() / kManifestName).string(), manifestText);
      !failed.empty()) {
    outcome.error = "cannot write the manifest: " + failed;
    return outcome;
  }
  if (!request.signingKey.empty()) {
    step(0.97, "signing the manifest");
    // The signature covers the exact manifest text written above, byte for byte.
    const std::optional<std::string> signature = platform::SignDetached(manifestText, request.signingKey, problem);
    if (!signature) {
      outcome.error = problem;
      return outcome;
    }
    if (const std::string failed = platform::WriteWholeFile((staging.Path() / kSignatureName).string(), *signature);
        !failed.empty()) {
      outcome.error = "cannot write the signature: " + failed;
      return outcome;
    }
  }
  // The package is for others to read: its folder gets the usual modes, not mkdtemp's own.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  fs::permissions(staging.Path(), static_cast<fs::perms>(0777 & ~mask), ec);
  // Removes the target only as the empty folder CheckTarget allowed, and does nothing when it is
  // absent; rename then sets or clears ec, so the check below sees the rename's result.
  fs::remove(folder, ec);  // an empty folder the package takes the place of
  fs::rename(staging.Path(), folder, ec);
  if (ec) {
    outcome.error = "cannot name the package " + folder.string() + ": " + ec.message();
    return outcome;
  }
  staging.Keep();
  // The manifest's own digest, returned so that it can be written down apart from the package.
  outcome.manifestSha256 = platform::Sha256Of(manifestText);
  step(1, "done");
  return outcome;
}
