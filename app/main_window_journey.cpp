// The journey window's part: the moments it picks are opened and played here.
#include <filesystem>

#include "app/zelvik_player_dlg.h"
#include "clip_list/clip_list_dlg.h"
#include "device/device_config.h"
#include "playback/playback_clock.h"
#include "playback/screen_dlg.h"
#include "trips/journey_events.h"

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
