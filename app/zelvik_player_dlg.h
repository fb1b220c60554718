#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <vector>

#include "app/video_host_frame.h"
#include "capture/capture_host.h"
#include "clip_list/clip_list_host.h"
#include "controls/bitmap_slider.h"
#include "controls/my_bitmap_button.h"
#include "map/journey_host.h"
#include "map/map_view.h"
#include "platform/dialog.h"
#include "platform/raster/bitmap.h"
#include "playback/engine_host.h"

class CCapturePop;
class CListDlg;
class CScreenDlg;
class CVerInfo;
class CZelvikSettingDlg;

// The main player window: the skin, every button and slider, the video screen,
// the instrument panel and the clip list. One header; the behaviour is split by
// concern over the app/main_window_*.cpp files.
class CZelvikPlayerDlg : public platform::Dialog,
                         public EngineHost,
                         public ClipListHost,
                         public CaptureHost,
                         public JourneyHost {
 public:
  CZelvikPlayerDlg();
  ~CZelvikPlayerDlg() override;

  // The button with the given control id, or null.
  CMyBitmapButton* ButtonById(int id);

  // Instrument panel drawing (each call draws straight onto its window).
  void RedrawWholeGraph() override;
  void StepGraph();
  void DrawCompass();
  void DrawSpeed();
  void DrawElapsedTime(int seconds);
  // One run of the playback clock: follows the media position with every display.
  void RunTick();

  std::unique_ptr<CScreenDlg> videoScreen;
  std::unique_ptr<CScreenDlg> graphPanel;
  std::unique_ptr<CScreenDlg> speedPanel;
  std::unique_ptr<CScreenDlg> headingPanel;
  std::unique_ptr<CListDlg> clipList;
  // The version window while it runs.
  CVerInfo* versionDialog = nullptr;
  // The settings window while it runs.
  CZelvikSettingDlg* settingsDialog = nullptr;

  // Panel pictures, loaded in set-up.
  const platform::Bitmap* graphBackgroundBitmap = nullptr;
  const platform::Bitmap* graphCaptionBitmap = nullptr;
  std::uint8_t mileMode = 0;
  std::int32_t reverseStep = 0;
  std::int32_t clipLengthCode = 0;
  // The last picture grabbed from the video, as a packed device-independent bitmap.
  std::vector<std::uint8_t> capturedImage;
  // The capture window while it is open.
  std::unique_ptr<CCapturePop> capturePopup;
  platform::Bitmap appIcon;
  // The embedded map, the detached map window and the state of both.
  MapView mapView{*this};

  // The faces of the transport's shared places (play/pause, BackPlay/BackPause).
  enum class Faces { Playing, Paused, Backward };
  void ShowTransportFaces(Faces faces);

  // What the engine asks of its host.
  platform::Window& VideoHost() override { return videoHostFrame; }
  CBitmapSlider& SeekBar() override { return seekSlider; }
  CBitmapSlider& VolumeSlider() override { return volumeSlider; }
  void PrepareMapsForClip() override;
  void ShowMapsForNewClip() override;
  // What the clip list asks of its host.
  CScreenDlg& VideoScreen() override { return *videoScreen; }
  void SetClipLengthCode(int kind) override { clipLengthCode = kind; }
  void ShowPausedFaces() override { ShowTransportFaces(Faces::Paused); }
  void PlayOpenedClip() override;
  // What the capture window asks of its host.
  const std::vector<std::uint8_t>& CapturedImage() const override { return capturedImage; }
  void CapturePopupClosed() override;
  // What the journey window asks of its host.
  std::string OpenClipPath() override;
  void OpenClipAtSecond(const std::string& clipPath, int second) override;
  GThresholds JourneyThresholds() override;
  bool JourneyInMiles() override;
  void ExportJourney(const std::vector<std::string>& clipPaths) override;
  void MakeEvidence(const std::string& clipPath, int second) override;

  // A folder or a clip given to the program to start with.
  std::string startArgument;
  // The folder chooser opens once the window shows (after the password gate,
  // when the card's password is in use), as the folder button would.
  bool chooseFolderAtStart = false;

  // Buttons, in set-up order.
  CMyBitmapButton miniButton;       // 1009
  CMyBitmapButton closeButton;      // 1000
  CMyBitmapButton playButton;       // 1001
  CMyBitmapButton pauseButton;      // 1003
  CMyBitmapButton backPlayButton;   // 1081
  CMyBitmapButton backPauseButton;  // 1085
  CMyBitmapButton stopButton;       // 1002
  CMyBitmapButton rewButton;        // 1005
  CMyBitmapButton ffButton;         // 1006
  CMyBitmapButton openButton;       // 1007
  CMyBitmapButton selectDirButton;  // 1010
  CMyBitmapButton deleteButton;     // 1008
  CMyBitmapButton mapButton;        // 1011
  CMyBitmapButton printButton;      // 1013
  CMyBitmapButton captureButton;    // 1015
  CMyBitmapButton saveButton;       // 1017
  CMyBitmapButton versionButton;    // 1014
  CMyBitmapButton settingButton;    // 1016
  CMyBitmapButton kmButton;         // 1072
  CMyBitmapButton mileButton;       // 1073
  // The video host: the frame the video screen lies over (control 1051).
  VideoHostFrame videoHostFrame;
  CBitmapSlider volumeSlider;  // 1018
  CBitmapSlider speedSlider;   // 1019
  CBitmapSlider seekSlider;    // 1020

 protected:
  bool OnInitDialog() override;
  void OnClose() override;
  bool PreTranslateKey(platform::Key key) override;
  platform::HitTest OnHitTest(platform::Point) override { return platform::HitTest::Caption; }
  bool OnEraseBackground(platform::DrawContext& dc) override;
  void OnPaint(platform::DrawContext& dc) override;
  void OnTimer(int id) override;
  void OnCommand(int controlId) override;
  platform::LParam OnMessage(platform::MessageId id, platform::WParam w, platform::LParam l) override;

 private:
  void PlaceButtons();
  void PlaceSliders();
  void CreatePanels();
  void DrawMinimisedIcon(platform::DrawContext& dc);
  void DrawCaption(platform::DrawContext& dc);
  void DrawGraphSegment(platform::DrawContext& dc, int sample);
  void DrawGraphValues(int sample);
  int GraphStep() const;
  // The length class of the open clip: 120 seconds for a parking clip, else 60.
  int ClipSeconds() const;
  // The map view follows the clip's second.
  void UpdateMapsForSecond(int second);
  void OnSliderDragging(int sliderId);
  void OnClipEnded();
  void OnClipOpened(int row);
  // Plays the open clip from where it stands, with a fresh tick.
  void PlayWithFreshTick();
  void OpenStartArgument();
  // Player commands.
  void PlayCommand();
  void PauseCommand();
  void StopCommand();
  void BackPlayCommand();
  void BackPauseCommand();
  void StepClipCommand(bool next);
  void SwitchUnits(bool miles);
  void VersionCommand();
  // Capture and Save: grab the picture on screen into the capture window;
  // Save says so when there is none.
  void CaptureCommand(bool reportNoPicture);

  // A closed capture window, kept until the next one opens: it closes from its own handler.
  std::unique_ptr<CCapturePop> closedCapturePopup_;
  // The camera's settings and the password gate (main_window_device.cpp).
  void SettingCommand();
  void RunPasswordGate();
};
