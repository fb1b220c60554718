#include "evidence/evidence_package.h"

#include <sys/stat.h>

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
#include "platform/checksum.h"
#include "platform/program_identity.h"
#include "platform/raster/packed_dib.h"
#include "platform/raster/pdf_document.h"
#include "platform/raster/picture_files.h"
#include "platform/whole_file.h"
#include "trips/csv_writer.h"
#include "trips/export_text.h"
#include "trips/gpx_writer.h"
#include "trips/trip.h"
#include "trips/trip_time.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMadeNames[] = {"frame.png", "frame.bmp", "track.gpx", "telemetry.csv", "report.pdf",
                                      kManifestName};

std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string OffsetText(int minutes) {
  char text[16];
  std::snprintf(text, sizeof text, "UTC%c%02d:%02d", minutes < 0 ? '-' : '+', std::abs(minutes) / 60,
                std::abs(minutes) % 60);
  return text;
}

std::string BmpBytes(const platform::Bitmap& picture) {
  const std::vector<std::uint8_t> bmp = platform::raster::BmpFile(platform::raster::PackedDib(picture));
  return std::string(bmp.begin(), bmp.end());
}

std::optional<GpsLine> GpsOfSecond(const ClipTelemetry& clip, int second) {
  for (const GpsLine& line : clip.gps)
    if (line.second == second) return line;
  return std::nullopt;
}

std::optional<GSensorLine> GSensorOfHalf(const ClipTelemetry& clip, int half) {
  for (const GSensorLine& line : clip.gsensor)
    if (line.halfSecond == half) return line;
  return std::nullopt;
}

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

}  // namespace

EvidenceOutcome MakeEvidencePackage(const EvidenceRequest& request, platform::ClipPictureReader& pictures) {
  EvidenceOutcome outcome;
  std::error_code ec;
  const fs::path clipPath = fs::absolute(request.clipPath, ec);
  const std::string clipName = clipPath.filename().string();
  if (!fs::is_regular_file(clipPath, ec)) {
    outcome.error = "no clip at " + request.clipPath;
    return outcome;
  }
  for (const char* made : kMadeNames)
    if (clipName == made) {
      outcome.error = "the clip's name " + clipName + " is one of the package's own files";
      return outcome;
    }
  const fs::path target = fs::absolute(request.folder, ec).lexically_normal();
  const fs::path folder = target.filename().empty() ? target.parent_path() : target;
  if (outcome.error = CheckTarget(folder); !outcome.error.empty()) return outcome;

  std::string problem;
  std::optional<platform::ClipPicture> frame = pictures.PictureAt(clipPath.string(), request.atSeconds, problem);
  if (!frame) {
    outcome.error = "no picture of " + clipName + " at " + NumberText(request.atSeconds, 3) + " s: " + problem;
    return outcome;
  }

  // The clip's data, when it has any.
  ReadProblems problems;
  std::string noTrip;
  std::optional<Trip> trip = ReadTrip(clipPath.string(), problems, noTrip);
  for (const std::string& message : problems.Messages()) outcome.notes.push_back(message);
  if (!trip) {
    outcome.notes.push_back(noTrip + ": the package has no data file, track or telemetry");
    trip = Trip{clipName, {ClipTelemetry{clipName, clipPath.string(), {}, {}, {}, {}}}, std::nullopt};
    trip->clips[0].start = ClipStartFromName(clipName);
  }
  trip->utcOffsetMinutes = UtcOffsetOfCardHolding(clipPath.string());
  const ClipTelemetry& clip = trip->clips.front();
  const int second = static_cast<int>(std::floor(request.atSeconds));

  ReportFacts facts;
  facts.clipName = clipName;
  facts.atSeconds = request.atSeconds;
  facts.frame = frame->picture;
  if (clip.start) {
    facts.cameraTime = FormatTime(StartMs(*clip.start) + std::llround(request.atSeconds * 1000), trip->utcOffsetMinutes);
  }
  facts.timeZoneNote = trip->utcOffsetMinutes
                           ? OffsetText(*trip->utcOffsetMinutes) + ", the time zone the card's config.sys sets"
                           : "the camera's local time; no config.sys on the card tells its time zone";
  facts.gps = GpsOfSecond(clip, second);
  facts.gsensor = GSensorOfHalf(clip, static_cast<int>(std::floor(request.atSeconds * 2)));
  facts.firstSecond = std::max(0, second - kEvidenceSecondsAround);
  facts.lastSecond = std::min(second + kEvidenceSecondsAround, static_cast<int>(std::ceil(frame->clipSeconds)) - 1);
  const Trip slice = ClipSlice(*trip, clip, facts.firstSecond, facts.lastSecond);
  facts.gsensorSlice = slice.clips.front().gsensor;
  facts.madeUtc = UtcNow();
  facts.playerVersion = platform::ProgramVersion();

  StagingFolder staging(folder);
  if (staging.Path().empty()) {
    outcome.error = "cannot make a folder beside " + folder.string();
    return outcome;
  }
  PackageBuilder package(staging.Path());
  bool made = package.Copy(clipPath.string(), "clip") &&
              (clip.dataPath.empty() || package.Copy(clip.dataPath, "data")) &&
              package.Write("frame.png", "frame-png", platform::raster::PngBytes(frame->picture)) &&
              package.Write("frame.bmp", "frame-bmp", BmpBytes(frame->picture)) &&
              (clip.dataPath.empty() || (package.Write("track.gpx", "track", GpxText(*trip)) &&
                                         package.Write("telemetry.csv", "telemetry", CsvText(slice))));
  if (made) {
    facts.clipSha256 = package.Files().front().sha256;
    std::string pdfError;
    const std::string pdf = platform::raster::OnePagePdf(
        kReportWidth, kReportHeight, {"Evidence report: " + ValidUtf8(clipName), std::string("Zelvik Player ") + facts.playerVersion},
        [&](platform::raster::DocumentPage& page) { DrawEvidenceReport(page, facts); }, pdfError);
    made = package.Write("report.pdf", "report", pdf);
  }
  if (!made) {
    outcome.error = package.Error();
    return outcome;
  }

  Manifest manifest{facts.playerVersion, facts.madeUtc, clipName, request.atSeconds, facts.cameraTime,
                    facts.timeZoneNote, package.Files()};
  const std::string manifestText = ManifestText(manifest);
  if (const std::string failed = platform::WriteWholeFile((staging.Path() / kManifestName).string(), manifestText);
      !failed.empty()) {
    outcome.error = "cannot write the manifest: " + failed;
    return outcome;
  }
  // The package is for others to read: its folder gets the usual modes, not mkdtemp's own.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  fs::permissions(staging.Path(), static_cast<fs::perms>(0777 & ~mask), ec);
  fs::remove(folder, ec);  // an empty folder the package takes the place of
  fs::rename(staging.Path(), folder, ec);
  if (ec) {
    outcome.error = "cannot name the package " + folder.string() + ": " + ec.message();
    return outcome;
  }
  staging.Keep();
  outcome.manifestSha256 = platform::Sha256Of(manifestText);
  return outcome;
}
