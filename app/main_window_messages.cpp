// The main window's timers and the messages of its sliders and clip list.
#include "app/app_messages.h"
#include "app/zelvik_player_dlg.h"
#include "clip_list/clip_list_dlg.h"
#include "playback/screen_dlg.h"

namespace {
// These ids must match the ones PlaceSliders gives the three sliders, since OnSliderDragging picks
// the slider by them.
constexpr int kVolumeSliderId = 1018;
constexpr int kSpeedSliderId = 1019;
constexpr int kSeekSliderId = 1020;
constexpr int kSeekPreviewMs = 100;
}  // namespace

// Password gate and folder chooser return without a tick; the repaint and open-refresh timers are
// one-shot and fall through to RunTick; any other id, the clock's own tick included, also runs a
// tick.
void CZelvikPlayerDlg::OnTimer(int id) {
  switch (id) {
    case TIMER_PASSWORD_GATE:
      RunPasswordGate();
      return;
    case TIMER_CHOOSE_FOLDER:
      // Killed before the chooser's modal run, in which it would fire again.
      KillTimer(TIMER_CHOOSE_FOLDER);
      if (clipList) clipList->SelectFolder();
      return;
    case TIMER_REPAINT_TICK:
      KillTimer(TIMER_REPAINT_TICK);
      break;
    case TIMER_OPEN_REFRESH:
      KillTimer(TIMER_OPEN_REFRESH);
      // Brings the maps to the clock's current second before the tick below draws the other
      // displays.
      UpdateMapsForSecond(PlaybackClock.currentSecond);
      break;
    default:
      break;
  }
  RunTick();
}

// Every message returns 0; the opened clip's row arrives in the LParam, the dragged slider's id in
// the WParam.
platform::LParam CZelvikPlayerDlg::OnMessage(platform::MessageId id, platform::WParam w, platform::LParam l) {
  switch (id) {
    case WM_SLIDER_DRAGGING:
      OnSliderDragging(static_cast<int>(w));
      break;
    case WM_CLIP_ENDED:
      OnClipEnded();
      break;
    case WM_CLIP_OPENED:
      OnClipOpened(static_cast<int>(l));
      break;
    case WM_NETWORK_CHANGED:
      mapView.NetworkChanged();
      break;
    default:
      break;
  }
  return 0;
}

void CZelvikPlayerDlg::OnSliderDragging(int sliderId) {
  CScreenDlg& engine = *videoScreen;
  switch (sliderId) {
    case kVolumeSliderId:
      engine.ChangeVolume(volumeSlider.GetPos());
      break;
    case kSpeedSliderId: {
      int position = speedSlider.GetPos();
      // The speed slider's range is 0 to 2 (see PlaceSliders), so position 0 means 0.5x, 1 means
      // 1x and 2 means 2x; the clock learns the rate before the engine does.
      double rate = position == 0 ? 0.5 : static_cast<double>(position);
      PlaybackClock.ChangeRate(rate, engine.state == CScreenDlg::Playing);
      engine.SetPlaybackRate(rate);
      break;
    }
    case kSeekSliderId: {
      // With no media position there is nothing to seek, so the seek bar is held at 0.
      if (!engine.mediaPosition) {
        seekSlider.SetPos(0);
        break;
      }
      int second = seekSlider.GetPos();
      engine.SeekToSecond(second);
      PlaybackClock.SeekToSecond(second);
      RedrawWholeGraph();
      if (engine.state == CScreenDlg::Stopped) {
        // The graph runs just long enough to show the picture at that second.
        engine.ShowPictureAtSeek(kSeekPreviewMs);
      } else {
        // While playing or paused, a tick now redraws every display at the new second instead of
        // waiting for the next timer.
        RunTick();
      }
      break;
    }
    default:
      break;
  }
}

// The old tick is stopped before Play so that the one started after it begins a fresh period.
void CZelvikPlayerDlg::PlayWithFreshTick() {
  PlaybackClock.StopTick();
  videoScreen->Play();
  PlaybackClock.StartTick();
}

void CZelvikPlayerDlg::PlayOpenedClip() {
  PlayWithFreshTick();
  ShowTransportFaces(Faces::Playing);
}

// Reached through the WM_CLIP_ENDED that RunTick posts at a clip's end; without a clip list the
// same clip plays again from where it stands.
void CZelvikPlayerDlg::OnClipEnded() {
  PlaybackClock.StopTick();
  if (clipList) clipList->OpenNextClip();
  PlayWithFreshTick();
}

void CZelvikPlayerDlg::OnClipOpened(int row) {
  PlaybackClock.StopTick();
  if (clipList) clipList->OpenClipAt(row);
  PlayOpenedClip();
}
