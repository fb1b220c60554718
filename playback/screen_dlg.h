#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/media_graph.h"

class EngineHost;
class CScreenPop;

// The playback engine: decodes a clip in a media graph and shows its pictures
// over the main window's video host. The same window class also serves as a
// plain drawing panel of the main window (graph, speed, compass), which never
// opens a clip.
//
// Its fields are read by the main window and the clip list, and written only by
// the operations below.
class CScreenDlg : public platform::Dialog {
 public:
  enum State : std::int32_t { Stopped = 0, Paused = 1, Playing = 2, Closed = 3 };

  explicit CScreenDlg(EngineHost& host);
  ~CScreenDlg() override;

  void OpenClipAndPreview(const std::string& path);
  void OpenClip(const std::string& path);
  void Play();
  void Pause();
  void StopAndRewind();
  void Close();
  void StartFirstFramePreview(int delayMs);
  void SetVolume(int level);
  // The volume slider moved: keep its level, and apply it when the clip has sound.
  void ChangeVolume(int level);
  void SetPlaybackRate(double rate);
  void SeekToSecond(int second);
  double CurrentPosition();
  void SetPosition(double seconds);
  // After a seek while stopped: run just long enough to show the picture there.
  void ShowPictureAtSeek(int previewMs);
  // The clock found the clip's end: the graph stops where it is.
  void StopAtClipEnd();
  // Draws the latest picture again, when a clip is loaded.
  void RepaintVideo();
  std::vector<std::uint8_t> CaptureCurrentFrame();
  void UpdateVideoPosition();
  // Moves the picture into a new full-screen view, and back into the main
  // window; playback carries on across both moves. The view's double-click
  // layer closes it with its own copies of the media control and renderer.
  void OpenFullScreen();
  void CloseFullScreen(CScreenPop& view);
  void CloseFullScreen(CScreenPop& view, const std::shared_ptr<platform::MediaGraph>& control,
                       const std::shared_ptr<platform::MediaGraph>& renderer);
  // A view went: it is no longer the last one created.
  void ViewClosed(CScreenPop& view);
  // Releases the graph's roles, each in turn.
  void Teardown();

  // The volume level 0 to 100 as hundredths of a decibel, -10000 to 0.
  static long VolumeToHundredthsOfDecibel(int level);

  // A clip is loaded while the engine holds its media control.
  bool HasMediaControl() const { return mediaControl != nullptr; }
  // The file name of the open clip when its file could not be rendered (the
  // video area says so), else empty.
  const std::string& UnplayableClip() const { return unplayableClip_; }

  EngineHost& host;
  platform::Window* videoHost = nullptr;
  State state = Stopped;
  double duration = 0.0;
  // The clip opened last, as it was given.
  std::string clipPath;
  std::int32_t seekSecond = 0;
  std::int32_t volume = 0;
  double rate = 0.0;
  std::int32_t stopPending = 0;
  // The window the pictures go to: the video host (pictures meant for it are
  // drawn into the engine's own window, which lies over it), or the picture
  // layer of the full-screen view while one is open.
  platform::Window* clipWindow = nullptr;
  // The last full-screen view created, while it is open.
  CScreenPop* fullScreenView = nullptr;

  // The graph and its roles, each a counted reference to the graph (as separate
  // interfaces of one graph would be): released one by one, the last release
  // frees it.
  std::shared_ptr<platform::MediaGraph> graph;
  std::shared_ptr<platform::MediaGraph> mediaControl;
  std::shared_ptr<platform::MediaGraph> mediaPosition;
  std::shared_ptr<platform::MediaGraph> mediaEvent;
  std::shared_ptr<platform::MediaGraph> basicAudio;
  std::shared_ptr<platform::MediaGraph> mediaSeeking;
  std::shared_ptr<platform::MediaGraph> windowlessControl;

 protected:
  bool OnInitDialog() override;
  bool OnEraseBackground(platform::DrawContext& dc) override;
  bool PreTranslateKey(platform::Key key) override;
  void OnTimer(int id) override;
  void OnLButtonDblClk(platform::Point) override { OpenFullScreen(); }
  platform::LParam OnMessage(platform::MessageId id, platform::WParam w, platform::LParam l) override;

 private:
  void OpenVideo(const std::string& path, bool preview);
  void BuildGraph();
  void LoadClipData(const std::string& path);
  platform::Window* VideoTarget();
  void DrawUnplayableMessage(platform::DrawContext& dc);

  // The full-screen views made so far; a closed one is freed when the next opens.
  std::vector<std::unique_ptr<CScreenPop>> views_;
  std::string unplayableClip_;
};
