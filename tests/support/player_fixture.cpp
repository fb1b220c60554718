/*
 * Fixture that runs the player's main dialog on the headless desktop. Each test gets its own card
 * folder, which holds the program path, the runtime folder and config.sys. SetUp resets the global
 * recording, config and playback-clock state that dialogs share across tests. A test either calls
 * StartPlayer and drives the window directly, or calls RunProgram to run the modal loop with one
 * action. The helpers then make clips and data files in the card, and read the panel back from
 * screenshots.
 */
#include "tests/support/player_fixture.h"

#include <unistd.h>

#include <cstring>
#include <fstream>

#include "device/config_path.h"
#include "playback/playback_clock.h"
#include "device/device_config.h"
#include "platform/headless/avi_header.h"
#include "playback/screen_dlg.h"
#include "clip_list/clip_list_dlg.h"
#include "recordings/recording_data.h"
#include "tests/support/panel_reading.h"

namespace fs = std::filesystem;

void PlayerTest::SetUp() {
  HeadlessTest::SetUp();
  // The process id and test name keep parallel runs and successive tests from sharing a folder.
  // remove_all clears anything a crashed earlier run left behind.
  card = fs::temp_directory_path() /
         ("zelvik-player-" + std::to_string(::getpid()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::remove_all(card);
  fs::create_directories(card);
  Backend().SetProgramPath((card / "zelvik-player").string());
  Backend().SetUserRuntimeFolder((card / "run").string());
  // These globals outlive each test, so they are zeroed here. Otherwise one test's recording or
  // config would leak into the next.
  std::memset(&RecordingTrack, 0, sizeof RecordingTrack);
  std::memset(&deviceConfig, 0, sizeof deviceConfig);
  PlaybackClock = PlaybackClockState{};
  configPath = (card / "config.sys").string();
  configMayBeMade = true;
  currentFolder.clear();
}

void PlayerTest::TearDown() {
  // The player is destroyed before the base tear-down, while the headless set-up it was created on
  // is still in place.
  player.reset();
  HeadlessTest::TearDown();
  std::error_code ec;
  // The error code makes cleanup failures non-fatal during tear-down.
  fs::remove_all(card, ec);
}

CZelvikPlayerDlg& PlayerTest::StartPlayer() {
  // The config path is derived again from the program path, as the program would do, replacing the
  // one set in SetUp.
  configPath = DeriveConfigPath(Backend().ProgramPath());
  player = std::make_unique<CZelvikPlayerDlg>();
  player->CreateModeless(nullptr);
  // Runs the work queued by window creation, so the dialog is fully set up on return.
  RunPending();
  return *player;
}

int PlayerTest::RunProgram(std::function<void(CZelvikPlayerDlg&)> whileRunning) {
  return RunProgramWith("", std::move(whileRunning));
}

int PlayerTest::RunProgramWith(const std::string& argument, std::function<void(CZelvikPlayerDlg&)> whileRunning) {
  configPath = DeriveConfigPath(Backend().ProgramPath());
  CZelvikPlayerDlg dialog;
  dialog.startArgument = argument;
  bool acted = false;
  WhenModalIdle(
      [&] {
        // `acted` makes the action run on the first idle call only; later idle calls return false.
        if (acted) return false;
        acted = true;
        whileRunning(dialog);
        return true;
      },
      0);
  // The dialog's result is whatever ends the modal run that `whileRunning` started.
  return dialog.DoModal(nullptr);
}

std::string PlayerTest::MakeClip(const std::string& relativePath, double seconds, int width, int height) {
  fs::path path = card / relativePath;
  fs::create_directories(path.parent_path());
  // Only an AVI header is written, carrying the length and size the headless media graph reads.
  platform::headless::WriteAviHeaderFile(path.string(), {seconds, width, height});
  return path.string();
}

std::string PlayerTest::MakeBrokenClip(const std::string& relativePath) {
  fs::path path = card / relativePath;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << "this is not a clip";
  return path.string();
}

void PlayerTest::WriteDataFile(const std::string& clipPath, const std::vector<GpsLine>& gps,
                               const std::vector<GLine>& gsensor) {
  std::ofstream out(DataFilePathFor(clipPath));
  for (const GpsLine& g : gps)
    out << "GPS,083000,101226," << g.status << ',' << g.latitude << ",N," << g.longitude << ",E," << g.speed << ','
        << g.course << "\r\n";
  for (const GLine& g : gsensor) out << "GsensorData,1,2," << g.x << ',' << g.y << ',' << g.z << "\r\n";
}

CScreenDlg& PlayerTest::Engine() { return *player->videoScreen; }

CListDlg& PlayerTest::List() { return *player->clipList; }

platform::headless::HeadlessMediaGraph& PlayerTest::Graph() {
  auto graphs = Backend().MediaGraphs();
  EXPECT_FALSE(graphs.empty()) << "no clip was opened";
  // The most recently created graph is the open clip's one.
  return *graphs.back();
}

void PlayerTest::OpenByClick(const std::string& clipPath, int kind) {
  // The kind is set before opening, since the open reads it.
  player->clipLengthCode = kind;
  Engine().Show(true);
  Engine().OpenClipAndPreview(clipPath);
  Advance(1000);
}

std::string PlayerTest::ElapsedTimeOnScreen() { return panel_reading::ElapsedTimeText(Screenshot(*player)); }

std::string PlayerTest::SpeedOnScreen() { return panel_reading::SpeedText(Screenshot(*player)); }

bool PlayerTest::CompassShows(int sector) {
  // The eight image ids are in sector order, so the match's position is compared directly with
  // `sector`.
  const std::vector<int> compass = {187, 171, 194, 190, 189, 191, 192, 193};
  return panel_reading::MatchImage(Screenshot(*player), 756, 601, 233, 161, compass) == sector;
}

// Coordinates are relative to the graph panel's corner in the window screenshot.
platform::Colour PlayerTest::GraphPixel(int x, int y) { return Screenshot(*player).Pixel(398 + x, 588 + y); }
