/*
 * Builds the main window and starts it up. The constructor sizes the dialog and loads the icon;
 * OnInitDialog loads the panel bitmaps, creates buttons, video host, sliders, map view and panels,
 * attaches the playback clock and creates the clip list. It then reads the device configuration
 * and closes the window when that read returns 0. Only after that does it arm the password gate,
 * check the network, open the start argument and, with no password in use, schedule the folder
 * chooser.
 */
#include <cstddef>
#include <filesystem>

#include "app/app_messages.h"
#include "app/main_window_layout.h"
#include "app/zelvik_player_dlg.h"
#include "capture/capture_pop.h"
#include "clip_list/clip_list_dlg.h"
#include "device/device_config.h"
#include "platform/message_box.h"
#include "platform/resources.h"
#include "playback/playback_clock.h"
#include "playback/screen_dlg.h"

namespace {

constexpr int kAppIconId = 128;
constexpr int kGraphBackgroundId = 312;
constexpr int kGraphCaptionId = 313;
// The password prompt follows the main window after this long.
constexpr int kPasswordGateDelayMs = 500;

}  // namespace

CZelvikPlayerDlg::CZelvikPlayerDlg() : Dialog(kMainWindowSize), appIcon(platform::LoadBitmapResource(kAppIconId)) {}

CMyBitmapButton* CZelvikPlayerDlg::ButtonById(int id) {
  // Matched to kMainWindowButtons by index, so this array must list the buttons in that table's
  // order.
  CMyBitmapButton* buttons[] = {&miniButton,     &closeButton,     &playButton,   &pauseButton,  &backPlayButton,
                                &backPauseButton, &stopButton,     &rewButton,    &ffButton,     &openButton,
                                &selectDirButton, &deleteButton,   &mapButton,    &printButton,  &captureButton,
                                &saveButton,      &versionButton,  &settingButton, &kmButton,    &mileButton};
  // Checks only the count; a reordered table would hand out the wrong buttons.
  static_assert(std::size(kMainWindowButtons) == 20);
  for (std::size_t i = 0; i < kMainWindowButtons.size(); ++i)
    if (kMainWindowButtons[i].id == id) return buttons[i];
  // PlaceButtons uses the result without a check, so every id in the table must appear here.
  return nullptr;
}

bool CZelvikPlayerDlg::OnInitDialog() {
  SetIcon(appIcon);
  SetTitle("Zelvik Player");
  Move({0, 0, kMainWindowSize.width, kMainWindowSize.height});
  graphBackgroundBitmap = &platform::LoadBitmapResource(kGraphBackgroundId);
  graphCaptionBitmap = &platform::LoadBitmapResource(kGraphCaptionId);

  PlaceButtons();
  // Created before the panels because CreatePanels lays the video screen over this same rectangle.
  videoHostFrame.CreateChild(*this, kVideoHostRect, kVideoHostId, true);
  PlaceSliders();
  mapView.Create();
  mapView.journeyHost = this;
  // Needs graphBackgroundBitmap, loaded above, because the graph panel is filled from it.
  CreatePanels();

  PlaybackClock.AttachTickWindow(this);
  // A 250 ms period gives four ticks per second of playback.
  PlaybackClock.SetTickPeriod(250);
  mileMode = 0;
  capturedImage.clear();
  reverseStep = 0;

  clipList = std::make_unique<CListDlg>(*this);
  clipList->CreateAsChild(*this, {28, 610, 338, 142}, 0, true);

  // A result of 0 means the configuration could not be read: the user is told and the window
  // closes, yet OnInitDialog still returns true.
  if (LoadDeviceConfig() == 0) {
    platform::MessageBox(this, kConfigMissingMessage);
    SendClose();
    return true;
  }
  // A box shown earlier in set-up (a map page that could not be written) let the
  // skin be painted before the configuration was read: paint the caption line now.
  Invalidate(true);
  // With a password in use, the folder chooser is not scheduled here, so the gate runs first.
  if (deviceConfig.passwordEnabled) SetTimer(TIMER_PASSWORD_GATE, kPasswordGateDelayMs);
  mapView.CheckNetwork();
  OpenStartArgument();
  // A zero-delay timer makes the chooser open from OnTimer once set-up has returned and the window
  // shows.
  if (chooseFolderAtStart && !deviceConfig.passwordEnabled) SetTimer(TIMER_CHOOSE_FOLDER, 0);
  return true;
}

// A folder given at start is listed; a clip is listed and played, as the open command would.
void CZelvikPlayerDlg::OpenStartArgument() {
  if (startArgument.empty()) return;
  std::error_code ec;
  // An error from either check counts as not that kind of path, so an unreadable or missing path
  // reaches the message box.
  if (std::filesystem::is_directory(startArgument, ec)) {
    clipList->ListFolder(startArgument);
  } else if (std::filesystem::is_regular_file(startArgument, ec)) {
    clipList->OpenFile(startArgument);
  } else {
    platform::MessageBox(this, "Cannot open " + startArgument);
  }
}

// Buttons marked not shown are hidden after creation; the km button is then always shown, which
// matches mileMode 0 set in OnInitDialog.
void CZelvikPlayerDlg::PlaceButtons() {
  for (const ButtonPlace& place : kMainWindowButtons) {
    CMyBitmapButton* button = ButtonById(place.id);
    button->CreateChild(*this, place.rect, place.id, true);
    button->SetTitle(place.text);
    button->LoadButtonBitmaps(place.normal, place.hover, place.pressed);
    if (!place.shown) button->Show(false);
  }
  kmButton.Show(true);
}

void CZelvikPlayerDlg::PlaceSliders() {
  // Volume runs 0 to 100, starts at 50 and moves 10 per page.
  volumeSlider.CreateChild(*this, {66, 504, 108, 14}, 1018, true);
  volumeSlider.LoadChannelBitmaps(198, 196);
  volumeSlider.LoadThumbBitmaps();
  volumeSlider.SetRange(0, 100);
  volumeSlider.SetPos(50);
  volumeSlider.SetPageSize(10);

  speedSlider.CreateChild(*this, {240, 504, 108, 14}, 1019, true);
  speedSlider.LoadChannelBitmaps(198, 196);
  speedSlider.LoadThumbBitmaps();
  // Three positions for 0.5x, 1x and 2x; position 1 starts playback at normal speed.
  speedSlider.SetRange(0, 2);
  speedSlider.SetPos(1);

  // The seek bar keeps its own range until a clip sets it.
  seekSlider.CreateChild(*this, {422, 504, 296, 14}, 1020, true);
  seekSlider.LoadChannelBitmaps(200, 199);
  seekSlider.LoadThumbBitmaps();
}

void CZelvikPlayerDlg::CreatePanels() {
  videoScreen = std::make_unique<CScreenDlg>(*this);
  videoScreen->CreateAsChild(*this, kVideoHostRect);
  graphPanel = std::make_unique<CScreenDlg>(*this);
  graphPanel->CreateAsChild(*this, {398, 588, 340, 166});
  // The full 340x166 panel is filled from the background bitmap.
  graphPanel->GetDC().Copy(0, 0, 340, 166, *graphBackgroundBitmap);
  speedPanel = std::make_unique<CScreenDlg>(*this);
  speedPanel->CreateAsChild(*this, {814, 513, 120, 54});
  headingPanel = std::make_unique<CScreenDlg>(*this);
  headingPanel->CreateAsChild(*this, {756, 601, 233, 161});
}
