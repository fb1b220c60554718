// The journey window's part: the moments it picks are opened and played here.
#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/command_line.h"
#include "app/zelvik_player_dlg.h"
#include "clip_list/clip_list_dlg.h"
#include "device/card_time_zone.h"
#include "map/map_dlg.h"
#include "device/device_config.h"
#include "platform/file_choosers.h"
#include "platform/message_box.h"
#include "platform/whole_file.h"
#include "playback/playback_clock.h"
#include "playback/screen_dlg.h"
#include "trips/export_format.h"
#include "trips/journey_events.h"
#include "trips/trip.h"

EvidenceMaker journeyEvidenceMaker = nullptr;

namespace {

constexpr int kJourneySeekPreviewMs = 100;

std::string Normal(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return (ec ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

// The row of the list that holds the clip at `path`, or -1.
int RowOf(const CListDlg& list, const std::string& path) {
  const std::string wanted = Normal(path);
  for (int row = 0; row < list.itemCount && row < static_cast<int>(list.records.size()); ++row)
    if (Normal(list.records[row]->filePath) == wanted) return row;
  return -1;
}

}  // namespace

std::string CZelvikPlayerDlg::OpenClipPath() { return videoScreen ? videoScreen->clipPath : std::string(); }

void CZelvikPlayerDlg::OpenClipAtSecond(const std::string& clipPath, int second) {
  if (!clipList || !videoScreen) return;
  const bool playing = videoScreen->state == CScreenDlg::Playing;
  int row = RowOf(*clipList, clipPath);
  if (row < 0) {
    // A clip of another folder of the card: its folder is listed, as choosing it would.
    clipList->ListFolder(std::filesystem::path(clipPath).parent_path().string());
    row = RowOf(*clipList, clipPath);
  }
  if (row < 0) return;
  PlaybackClock.StopTick();
  clipList->OpenClipAt(row);
  CScreenDlg& engine = *videoScreen;
  if (engine.clipPath.empty() || Normal(engine.clipPath) != Normal(clipPath)) return;  // the file is gone
  engine.SeekToSecond(second);
  PlaybackClock.SeekToSecond(second);
  RedrawWholeGraph();
  if (playing) {
    PlayOpenedClip();
  } else {
    // No tick runs while it stands: the panel is brought to that second here.
    ShowPausedFaces();
    engine.ShowPictureAtSeek(kJourneySeekPreviewMs);
    seekSlider.SetPos(second);
    DrawElapsedTime(second);
    DrawCompass();
    DrawSpeed();
  }
}

GThresholds CZelvikPlayerDlg::JourneyThresholds() {
  return GThresholdsForSensitivity(deviceConfig.sensitivityX, deviceConfig.sensitivityY, deviceConfig.sensitivityZ);
}

bool CZelvikPlayerDlg::JourneyInMiles() { return mileMode != 0; }

void CZelvikPlayerDlg::ExportJourney(const std::vector<std::string>& clipPaths) {
  if (clipPaths.empty()) return;
  platform::Window* owner = mapView.detachedMap ? static_cast<platform::Window*>(mapView.detachedMap.get()) : this;
  const std::optional<std::string> file = platform::ChooseFileToSave(
      owner, {{"GPX (*.gpx)", "*.gpx"}, {"KML (*.kml)", "*.kml"}, {"CSV (*.csv)", "*.csv"},
              {"GeoJSON (*.geojson)", "*.geojson"}});
  if (!file) return;
  const std::optional<TripFormat> format = TripFormatOfFile(*file);
  if (!format) {
    platform::MessageBox(owner, "Name the file with .gpx, .kml, .csv or .geojson at its end: " + *file);
    return;
  }
  // The trip of each clip as the export command reads it, joined in the journey's order.
  Trip trip;
  ReadProblems problems;
  for (const std::string& clip : clipPaths) {
    std::string error;
    if (std::optional<Trip> part = ReadTrip(clip, problems, error)) {
      if (trip.name.empty()) trip.name = part->name;
      for (ClipTelemetry& telemetry : part->clips) trip.clips.push_back(std::move(telemetry));
    }
  }
  if (trip.clips.empty()) {
    platform::MessageBox(owner, "The journey's clips have no data files: there is no trip to export.");
    return;
  }
  trip.utcOffsetMinutes = UtcOffsetOfCardHolding(clipPaths.front());
  if (const std::string failed = platform::WriteWholeFile(*file, TripText(trip, *format)); !failed.empty())
    platform::MessageBox(owner, "The trip was not exported: " + failed);
}

void CZelvikPlayerDlg::MakeEvidence(const std::string& clipPath, int second) {
  platform::Window* owner = mapView.detachedMap ? static_cast<platform::Window*>(mapView.detachedMap.get()) : this;
  const std::optional<std::string> chosen = platform::ChooseFolder(owner, "Folder for the evidence package", "");
  if (!chosen) return;
  // A new folder in the one chosen, named after the clip and the second.
  const std::string folder = (std::filesystem::path(*chosen) / ("evidence-" + std::filesystem::path(clipPath).stem().string() +
                                                                 "-" + std::to_string(second)))
                                 .string();
  if (!journeyEvidenceMaker) {
    platform::MessageBox(owner, "No evidence package was made: this player cannot read pictures from clips.");
    return;
  }
  EvidenceRequest request;
  request.clipPath = clipPath;
  request.atSeconds = second;
  request.folder = folder;
  // The journey window shows how far it is, each whole percent or new step;
  // the work runs on this thread, so the window is drawn on the screen at once.
  int shownPercent = -1;
  std::string shownStep;
  const auto progress = [&](double share, const std::string& step) {
    const int percent = std::clamp(static_cast<int>(share * 100), 0, 100);
    if (percent == shownPercent && step == shownStep) return;
    shownPercent = percent;
    shownStep = step;
    if (CMapDlg* window = mapView.detachedMap.get()) window->ShowEvidenceProgress(percent, step);
  };
  progress(0, "starting");
  const EvidenceOutcome outcome = journeyEvidenceMaker(request, progress);
  if (CMapDlg* window = mapView.detachedMap.get()) window->EndEvidenceProgress();
  std::string text = outcome.error.empty() ? "Evidence package written to " + folder +
                                                 "\nSHA-256 of its manifest.json: " + outcome.manifestSha256
                                           : "No evidence package was made: " + outcome.error;
  for (const std::string& note : outcome.notes) text += "\n" + note;
  platform::MessageBox(owner, text);
}
