// What each button of the main window does.
#include "about/ver_info.h"
#include "app/zelvik_player_dlg.h"
#include "clip_list/clip_list_dlg.h"
#include "playback/playback_clock.h"
#include "playback/screen_dlg.h"

namespace {
constexpr int kStopPreviewMs = 100;
// Goes with RunTick's 0.1 second step per backward tick, so backward play runs at about normal
// speed.
constexpr int kBackwardTickMs = 100;
}  // namespace

// Each pair shares one place and exactly one of the pair shows; for example Playing shows pause
// and back play.
void CZelvikPlayerDlg::ShowTransportFaces(Faces faces) {
  backPlayButton.Show(faces != Faces::Backward);
  backPauseButton.Show(faces == Faces::Backward);
  playButton.Show(faces != Faces::Playing);
  pauseButton.Show(faces == Faces::Playing);
}

// The ids match the button comments in the header; 1013, the print button, has no case here and
// does nothing.
void CZelvikPlayerDlg::OnCommand(int controlId) {
  switch (controlId) {
    case 1000: SendClose(); break;
    case 1009: Minimize(); break;
    case 1001: PlayCommand(); break;
    case 1003: PauseCommand(); break;
    case 1002: StopCommand(); break;
    case 1081: BackPlayCommand(); break;
    case 1085: BackPauseCommand(); break;
    case 1005: StepClipCommand(false); break;
    case 1006: StepClipCommand(true); break;
    case 1007: if (clipList) clipList->OpenFileCommand(); break;
    case 1010: if (clipList) clipList->SelectFolder(); break;
    case 1008: if (clipList) clipList->ClearList(); break;
    case 1011: mapView.MapCommand(); break;
    case 1014: VersionCommand(); break;
    case 1015: CaptureCommand(false); break;
    case 1017: CaptureCommand(true); break;
    case 1016: SettingCommand(); break;
    case 1072: SwitchUnits(true); break;
    case 1073: SwitchUnits(false); break;
    default: break;
  }
}

void CZelvikPlayerDlg::PlayCommand() {
  if (!videoScreen->HasMediaControl()) return;
  // Clearing reverseStep stops RunTick from stepping the position back.
  reverseStep = 0;
  videoScreen->Play();
  PlaybackClock.StartTick();
  ShowTransportFaces(Faces::Playing);
}

void CZelvikPlayerDlg::PauseCommand() {
  if (!videoScreen->HasMediaControl()) return;
  videoScreen->Pause();
  PlaybackClock.StopTick();
  ShowTransportFaces(Faces::Paused);
}

void CZelvikPlayerDlg::StopCommand() {
  if (!videoScreen->HasMediaControl()) return;
  // Stop during backward play only stops the tick and leaves the position where it is.
  if (reverseStep == 0) {
    videoScreen->StopAndRewind();
    PlaybackClock.StopTick();
    RedrawWholeGraph();
    // Runs the clip for a moment so that its first picture shows again.
    videoScreen->Play();
    videoScreen->StartFirstFramePreview(kStopPreviewMs);
  } else {
    PlaybackClock.StopTick();
  }
  reverseStep = 0;
  ShowTransportFaces(Faces::Paused);
}

// The engine is paused; RunTick moves the position back on a 100 ms tick.
void CZelvikPlayerDlg::BackPlayCommand() {
  if (!videoScreen->HasMediaControl()) return;
  videoScreen->Pause();
  PlaybackClock.StopTick();
  reverseStep = -1;
  PlaybackClock.StartTick(kBackwardTickMs);
  ShowTransportFaces(Faces::Backward);
}

void CZelvikPlayerDlg::BackPauseCommand() {
  if (!videoScreen->HasMediaControl()) return;
  // Acts only during backward play; otherwise it just shows the paused faces.
  if (reverseStep == -1) {
    PlaybackClock.StopTick();
    reverseStep = 0;
  }
  ShowTransportFaces(Faces::Paused);
}

// Without a clip list the open clip is played again.
void CZelvikPlayerDlg::StepClipCommand(bool next) {
  PlaybackClock.StopTick();
  if (clipList) {
    if (next) {
      clipList->OpenNextClip();
    } else {
      clipList->OpenPreviousClip();
    }
  }
  RedrawWholeGraph();
  reverseStep = 0;
  PlayOpenedClip();
}

void CZelvikPlayerDlg::VersionCommand() {
  CVerInfo dialog;
  // Points at a stack object, so it is valid only while DoModal runs and is cleared afterwards.
  versionDialog = &dialog;
  dialog.DoModal(this);
  versionDialog = nullptr;
}

void CZelvikPlayerDlg::SwitchUnits(bool miles) {
  kmButton.Show(!miles);
  mileButton.Show(miles);
  // JourneyInMiles reads this value.
  mileMode = miles ? 1 : 0;
}
