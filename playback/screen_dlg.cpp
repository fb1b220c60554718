/*
 * Drives one clip through a media graph. Loading reads the clip's data file and rewinds the shared
 * clock; opening builds a new graph that every role points to; Play, Pause and StopAndRewind move
 * between the states. The pictures go to the engine's own window or to the full-screen view's
 * layer, as clipWindow says, and playback carries on when they move. The graph's completion event
 * stops the clip and the tick, then tells the parent window.
 */
#include "playback/screen_dlg.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "controls/bitmap_slider.h"
#include "playback/engine_host.h"
#include "playback/mclick_pop.h"
#include "playback/playback_clock.h"
#include "playback/playback_messages.h"
#include "playback/screen_pop.h"
#include "recordings/recording_data.h"

namespace {
constexpr platform::Size kTemplateSize{601, 350};
constexpr int kOpenRefreshDelayMs = 500;
constexpr platform::raster::Font kMessageFont{"Times New Roman", 14};
constexpr platform::Colour kMessageColour = platform::Rgb(235, 235, 235);
constexpr char kUnplayableText[] = "This clip cannot be played.";
}  // namespace

CScreenDlg::CScreenDlg(EngineHost& engineHost) : Dialog(kTemplateSize), host(engineHost) {}

// Close stops and releases the graph before the window goes.
CScreenDlg::~CScreenDlg() {
  Close();
  Destroy();
}

bool CScreenDlg::OnInitDialog() {
  videoHost = &host.VideoHost();
  // Pictures start out meant for the main window's video host; OpenFullScreen and CloseFullScreen
  // move them.
  clipWindow = videoHost;
  return true;
}

// A panel's pictures are drawn by the main window and stay; the engine's window
// shows the latest picture again.
bool CScreenDlg::OnEraseBackground(platform::DrawContext& dc) {
  // An unplayable clip's message takes the whole area, ahead of any picture.
  if (!unplayableClip_.empty()) {
    dc.FillRect(ClientRect(), platform::Rgb(0, 0, 0));
    DrawUnplayableMessage(dc);
    return true;
  }
  // Without a renderer nothing is filled, so a panel's pictures drawn by the main window are left
  // as they are.
  if (!windowlessControl) return true;
  dc.FillRect(ClientRect(), platform::Rgb(0, 0, 0));
  windowlessControl->RepaintVideo();
  return true;
}

// Centred in the window: that the clip cannot be played, and its file's name.
void CScreenDlg::DrawUnplayableMessage(platform::DrawContext& dc) {
  const platform::Size client = ClientSize();
  const std::string lines[] = {kUnplayableText, unplayableClip_};
  // Both lines' heights are summed first so the block is centred as a whole; a line wider than the
  // window starts at x = 0 instead of off its left edge.
  int height = 0;
  for (const std::string& line : lines) height += platform::raster::TextExtent(line, kMessageFont).height;
  int y = (client.height - height) / 2;
  for (const std::string& line : lines) {
    const platform::Size extent = platform::raster::TextExtent(line, kMessageFont);
    dc.Text(std::max(0, (client.width - extent.width) / 2), y, line, kMessageFont, kMessageColour);
    y += extent.height;
  }
}

bool CScreenDlg::PreTranslateKey(platform::Key key) {
  return key == platform::Key::Enter || key == platform::Key::Escape;
}

// While pictures are meant for the video host they are drawn into this window, which lies over it;
// otherwise they go straight into the view's layer.
platform::Window* CScreenDlg::VideoTarget() { return clipWindow == videoHost ? this : clipWindow; }

void CScreenDlg::LoadClipData(const std::string& path) {
  // The initial state is Stopped, not Closed, so the first load also runs Close; only a load right
  // after Close skips it.
  if (state != Closed) Close();
  clipPath = path;
  LoadRecordingData(DataFilePathFor(path));
  // Play reads the duration again when it starts from Stopped.
  duration = 0.0;
  PlaybackClock.Rewind();
  state = Stopped;
}

void CScreenDlg::OpenClipAndPreview(const std::string& path) {
  LoadClipData(path);
  // The graph starts empty with the clock at 0, or the ticks of this clip would
  // draw over the curves of the one before.
  host.RedrawWholeGraph();
  host.PrepareMapsForClip();
  OpenVideo(path, true);
}

void CScreenDlg::OpenClip(const std::string& path) {
  LoadClipData(path);
  host.RedrawWholeGraph();
  OpenVideo(path, false);
  // Here the graph is built before the maps are prepared, so ShowMapsForNewClip runs before
  // PrepareMapsForClip, the other way round from OpenClipAndPreview.
  host.PrepareMapsForClip();
}

void CScreenDlg::OpenVideo(const std::string& path, bool preview) {
  // A new clip clears any unplayable message first; the old roles are released before the graph
  // itself.
  unplayableClip_.clear();
  Invalidate(true);
  mediaControl.reset();
  mediaSeeking.reset();
  mediaPosition.reset();
  mediaEvent.reset();
  basicAudio.reset();
  graph.reset();
  // Marks that no tick has run, so this clip's first picture can start one refresh tick.
  PlaybackClock.ClipOpened();
  BuildGraph();
  // The roles then stay empty, so Play, Pause and the stops do nothing.
  if (!graph) return;  // nothing to render with: no clip is loaded
  UpdateVideoPosition();
  // A file that cannot be rendered leaves a graph that shows nothing and ends
  // at the first tick; the video area says why nothing shows.
  if (!graph->RenderFile(path)) {
    // Only the file name is shown, so a path ending in clips/a.mp4 shows a.mp4; a path with no
    // file-name part is shown whole.
    unplayableClip_ = std::filesystem::path(path).filename().string();
    if (unplayableClip_.empty()) unplayableClip_ = path;
    Show(true);
    Invalidate(true);
  }
  // The roles are set even for an unplayable file, so it is run and stopped like any clip.
  mediaControl = graph;
  mediaSeeking = graph;
  mediaPosition = graph;
  mediaEvent = graph;
  basicAudio = graph;
  if (clipWindow != videoHost && fullScreenView != nullptr) {
    // The clip plays on inside the open view, whose layer takes the new graph.
    fullScreenView->doubleClickLayer->mediaControl = mediaControl;
    fullScreenView->doubleClickLayer->windowlessControl = windowlessControl;
  }
  // Graph events arrive as WM_GRAPH_NOTIFY and are drained in OnMessage.
  mediaEvent->SetNotifyWindow(this, WM_GRAPH_NOTIFY);
  // In a preview the clip runs and the clock goes back to 0. 50 ms later OnTimer shows the window
  // and stops and rewinds, leaving the first picture up.
  if (preview) Play();
  PlaybackClock.Rewind();
  if (preview) StartFirstFramePreview(50);
}

void CScreenDlg::BuildGraph() {
  graph = platform::CreateMediaGraph();
  if (!graph) return;
  // A graph whose pictures cannot be shown may still play the sound; it has no renderer.
  if (graph->HasVideoRenderer()) {
    windowlessControl = graph;
    windowlessControl->SetVideoWindow(VideoTarget());
  }
  // Reached only when a graph was made.
  host.ShowMapsForNewClip();
}

void CScreenDlg::UpdateVideoPosition() {
  if (!windowlessControl) return;
  platform::Size native;
  // Nothing is placed until the renderer knows the clip's size; the whole native picture is then
  // stretched over the target's whole client area.
  if (!windowlessControl->NativeVideoSize(native)) return;
  platform::Window* target = VideoTarget();
  platform::Size client = target->ClientSize();
  windowlessControl->SetVideoPosition({0, 0, native.width, native.height}, {0, 0, client.width, client.height});
}

void CScreenDlg::Play() {
  // Acts only from Stopped or Paused; a Closed engine or one already playing is left as it is.
  if (!mediaControl || (state != Stopped && state != Paused)) return;
  mediaControl->Run();
  // Only a start from Stopped does this work: it sets the seek bar's range to the clip's length in
  // whole seconds, takes the slider's volume and clears the seek second. Resuming from Paused
  // keeps them.
  if (state == Stopped) {
    duration = mediaPosition ? mediaPosition->StopTime() : 0.0;
    host.SeekBar().SetRange(0, static_cast<int>(duration));
    volume = host.VolumeSlider().GetPos();
    SetVolume(volume);
    seekSecond = 0;
  }
  // A rate of 0.0 means none was set, so the graph keeps its own.
  if (rate != 0.0 && mediaSeeking) mediaSeeking->SetRate(rate);
  state = Playing;
}

void CScreenDlg::Pause() {
  if (!mediaControl || state != Playing) return;
  mediaControl->Pause();
  state = Paused;
}

void CScreenDlg::StopAndRewind() {
  if (!mediaControl || !mediaSeeking) return;
  // A stop left pending by ShowPictureAtSeek only halts the graph; the state, clock and position
  // stay where the seek put them.
  if (stopPending) {
    mediaControl->Stop();
    stopPending = 0;
    return;
  }
  if (state != Paused && state != Playing) return;
  mediaControl->Stop();
  PlaybackClock.Rewind();
  host.SeekBar().SetPos(0);
  duration = 0.0;
  state = Stopped;
  // The graph's position returns to 0 as well, so the next Play starts at the clip's beginning.
  mediaSeeking->SetCurrentPosition(0.0);
}

void CScreenDlg::Close() {
  // Close can run when no window exists, so the redraw is guarded.
  if (!unplayableClip_.empty()) {
    unplayableClip_.clear();
    if (IsCreated()) Invalidate(true);
  }
  if (mediaControl) mediaControl->Stop();
  // The state passes through Stopped and ends at Closed, which LoadClipData checks for.
  state = Stopped;
  Teardown();
  state = Closed;
}

void CScreenDlg::Teardown() {
  mediaEvent.reset();
  mediaSeeking.reset();
  mediaControl.reset();
  mediaPosition.reset();
  basicAudio.reset();
  graph.reset();
  windowlessControl.reset();
}

void CScreenDlg::StartFirstFramePreview(int delayMs) { SetTimer(TIMER_PREVIEW, delayMs); }

// The preview timer fires once: it is killed first, then the window shows and the graph stops. It
// rewinds unless a seek left a stop pending.
void CScreenDlg::OnTimer(int id) {
  if (id != TIMER_PREVIEW) return;
  KillTimer(TIMER_PREVIEW);
  Show(true);
  StopAndRewind();
  // The clock starts its refresh tick only if no tick has run since the clip opened.
  PlaybackClock.FirstPictureShown(kOpenRefreshDelayMs);
}

long CScreenDlg::VolumeToHundredthsOfDecibel(int level) {
  // Level 0 gives 1000 × log10(1e-10) = -10000, 50 gives about -301 and 100 gives 0; the 1e-10
  // keeps log10 away from zero.
  float f = static_cast<float>(level) / 100.0f;
  double v = 1000.0 * std::log10(1e-10 + (1.0 - 1e-10) * static_cast<double>(f));
  return static_cast<long>(v);
}

void CScreenDlg::SetVolume(int level) {
  if (!graph || !basicAudio) return;
  basicAudio->SetVolume(VolumeToHundredthsOfDecibel(level));
}

void CScreenDlg::ChangeVolume(int level) {
  // The level is kept even when the clip has no sound.
  volume = level;
  if (basicAudio) SetVolume(volume);
}

void CScreenDlg::SetPlaybackRate(double newRate) {
  // Kept for Play, which applies it each time it runs.
  rate = newRate;
  if (mediaSeeking) mediaSeeking->SetRate(newRate);
}

void CScreenDlg::SeekToSecond(int second) {
  // Play from Stopped resets seekSecond to 0.
  seekSecond = second;
  if (mediaPosition) mediaPosition->SetCurrentPosition(static_cast<double>(second));
}

double CScreenDlg::CurrentPosition() { return mediaPosition ? mediaPosition->CurrentPosition() : 0.0; }

void CScreenDlg::SetPosition(double seconds) {
  if (mediaPosition) mediaPosition->SetCurrentPosition(seconds);
}

void CScreenDlg::ShowPictureAtSeek(int previewMs) {
  // Running sets stopPending, so the StopAndRewind from the preview timer only halts the graph and
  // keeps the seek position.
  if (mediaControl) {
    mediaControl->Run();
    stopPending = 1;
  }
  StartFirstFramePreview(previewMs);
}

void CScreenDlg::StopAtClipEnd() {
  // Unlike StopAndRewind, this leaves the clock, the seek bar and the graph's position untouched.
  if (mediaControl) mediaControl->Stop();
  state = Stopped;
}

void CScreenDlg::RepaintVideo() {
  if (mediaControl && windowlessControl) windowlessControl->RepaintVideo();
}

std::vector<std::uint8_t> CScreenDlg::CaptureCurrentFrame() {
  // An empty vector when there is no renderer.
  if (!windowlessControl) return {};
  return windowlessControl->CurrentImage();
}

void CScreenDlg::OpenFullScreen() {
  // The graph is paused while the picture changes window, and runs again only if it was playing.
  if (!mediaControl) return;
  mediaControl->Pause();
  platform::Size native;
  if (windowlessControl && windowlessControl->NativeVideoSize(native)) {
    // Views whose windows are gone are freed here before a new one is made.
    std::erase_if(views_, [](const std::unique_ptr<CScreenPop>& view) { return !view->IsCreated(); });
    auto view = std::make_unique<CScreenPop>(*this);
    // If the view is not made, or the renderer has no native size, the picture stays where it was.
    if (view->CreateModeless(this, false)) {
      view->Move(CScreenPop::kBounds);
      view->Show(true);
      fullScreenView = view.get();
      clipWindow = &view->PictureWindow();
      views_.push_back(std::move(view));
      windowlessControl->SetVideoWindow(clipWindow);
      UpdateVideoPosition();
    }
  }
  if (state == Playing) mediaControl->Run();
}

void CScreenDlg::CloseFullScreen(CScreenPop& view) { CloseFullScreen(view, mediaControl, windowlessControl); }

void CScreenDlg::CloseFullScreen(CScreenPop& view, const std::shared_ptr<platform::MediaGraph>& control,
                                 const std::shared_ptr<platform::MediaGraph>& renderer) {
  // control and renderer may be the layer's locked copies, null once the engine let the graph go;
  // then the view is only dismissed.
  if (control) {
    control->Pause();
    // Back on the video host, VideoTarget gives this window again.
    clipWindow = videoHost;
    if (renderer) {
      renderer->SetVideoWindow(VideoTarget());
      UpdateVideoPosition();
    }
    if (state == Playing) control->Run();
  }
  view.Dismiss();
}

void CScreenDlg::ViewClosed(CScreenPop& view) {
  // Only the latest view is forgotten; an older one closing leaves fullScreenView alone.
  if (fullScreenView == &view) fullScreenView = nullptr;
}

platform::LParam CScreenDlg::OnMessage(platform::MessageId id, platform::WParam, platform::LParam) {
  if (id != WM_GRAPH_NOTIFY) return 0;
  long code = 0;
  // All queued events are read and only completion acts. Each completion stops and rewinds, stops
  // the tick and posts WM_CLIP_ENDED to the parent.
  while (mediaEvent && mediaEvent->GetEvent(code)) {
    if (code != platform::MediaGraph::kEventComplete) continue;
    StopAndRewind();
    PlaybackClock.StopTick();
    state = Stopped;
    PlaybackClock.Rewind();
    if (Window* parent = Parent()) parent->PostMessage(WM_CLIP_ENDED, 0, 0);
  }
  return 0;
}
