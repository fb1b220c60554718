// The playback clock's tick: every tick reads the media position and brings
// every display of the main window to it.
#include "app/zelvik_player_dlg.h"
#include "playback/playback_clock.h"
#include "playback/playback_messages.h"
#include "playback/screen_dlg.h"

void CZelvikPlayerDlg::RunTick() {
  if (!videoScreen || !videoScreen->mediaPosition) return;
  CScreenDlg& engine = *videoScreen;
  PlaybackClockState& clock = PlaybackClock;

  // Backward play has no engine support: each 100 ms tick moves the position back by 0.1 second
  // (reverseStep is -1).
  if (reverseStep < 0) engine.SetPosition(engine.CurrentPosition() + reverseStep * 0.1);

  // The returned carry is added to the second shown on the seek bar and elapsed time below.
  int carry = clock.FollowPosition(engine.CurrentPosition());
  UpdateMapsForSecond(clock.currentSecond);

  if (reverseStep < 0) {
    clock.GraphReachesPosition();
    RedrawWholeGraph();
    clock.GraphRedrawn();
  } else if (clock.graphNeedsRedraw) {
    RedrawWholeGraph();
    clock.GraphRedrawn();
  } else {
    StepGraph();
  }
  DrawCompass();
  DrawSpeed();

  // Paused or stopped and not going backward: this tick draws once more and then the clock stops.
  if (engine.state != CScreenDlg::Playing && reverseStep == 0) {
    clock.StopTick();
    return;
  }
  clock.RearmTickAfterRateChange();

  int shownSecond = clock.currentSecond + carry;
  seekSlider.SetPos(shownSecond);
  DrawElapsedTime(shownSecond);

  if (reverseStep < 0) {
    if (shownSecond <= 0) {
      clock.StopTick();
      reverseStep = 0;
    }
  } else if (seekSlider.GetPos() >= static_cast<int>(engine.duration)) {
    seekSlider.SetPos(ClipSeconds());
    clock.StopTick();
    engine.StopAtClipEnd();
    clock.Rewind();
    PostMessage(WM_CLIP_ENDED, 0, 0);
  }

  // Keeps the clock's second inside the clip's length class, 60 or 120 seconds.
  clock.WrapSecond(ClipSeconds());
}
