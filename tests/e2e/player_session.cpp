// Before Xlib, whose macros clash with its names.
#include <gtest/gtest.h>

#include "tests/e2e/player_session.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "tests/support/panel_reading.h"
#include "tools/card/card_writer.h"
#include "tools/card/frame_signature.h"

// The process's own environment, which Launch copies into the player's with some entries replaced.
extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace e2e {

namespace {

// A number from digits read off the screen; none while any is unreadable.
std::optional<int> Number(const std::string& digits) {
  // Each digit shifts the value one decimal place: "07" gives 0, then 7.
  int value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// Returns Launch's error if it has one, so the window is only waited for once the player has
// started.
std::string PlayerSession::Start(const card::CardOptions& options, const std::vector<std::string>& extraArguments,
                                 const std::vector<std::string>& environment,
                                 const std::function<void(const fs::path& card)>& layOut) {
  if (std::string error = Launch(options, extraArguments, environment, layOut); !error.empty()) return error;
  return WaitForMainWindow();
}

std::string PlayerSession::Launch(const card::CardOptions& options, const std::vector<std::string>& extraArguments,
                                  const std::vector<std::string>& environment,
                                  const std::function<void(const fs::path& card)>& layOut) {
  // Nothing else is set up unless the display opens.
  if (!screen_.Open()) return "no X display";
  dir_ = CardFolder();
  // The folder is named by process id, so clearing it removes anything a previous session of this
  // process left.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  std::ostringstream report;
  // The report is written to and never read; only the returned error counts.
  if (std::string error = card::MakeCard(dir_.string(), options, 2, report); !error.empty()) return error;
  fs::copy_file(ZELVIK_PLAYER, dir_ / "zelvik-player");
  // The owner execute bit is added so that posix_spawn can run the copy.
  fs::permissions(dir_ / "zelvik-player", fs::perms::owner_exec, fs::perm_options::add);
  // Its map module goes with it.
  fs::copy_file(ZELVIK_MAP_MODULE_FILE, dir_ / fs::path(ZELVIK_MAP_MODULE_FILE).filename());
  // layOut runs before the clips are listed, so any clip it adds or removes shows in Clips().
  if (layOut) layOut(dir_);
  for (const auto& entry : fs::directory_iterator(dir_ / "DCIM" / "00000"))
    if (entry.path().extension() == ".avi") clips_.push_back(entry.path().string());
  // The clips are sorted by full path, which within the one folder means by file name.
  std::sort(clips_.begin(), clips_.end());

  std::string program = (dir_ / "zelvik-player").string();
  std::vector<std::string> arguments = {program};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  arguments.push_back((dir_ / "DCIM" / "00000").string());
  std::vector<char*> argv;
  // argv points into the strings of `arguments`, which must stay unchanged until posix_spawn has
  // run.
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The player's folders for settings and its pages are the test's own (the
  // cache folder stays: GStreamer keeps its plugin registry there), and its map
  // service never goes online.
  const std::vector<std::pair<std::string, fs::path>> folders = {{"XDG_CONFIG_HOME", dir_ / "user" / "config"},
                                                                 {"XDG_RUNTIME_DIR", dir_ / "user" / "run"}};
  fs::create_directories(dir_ / "user" / "config" / "zelvik-player");
  // An empty tile URL and a zero cache size keep the map service from fetching or storing tiles.
  std::ofstream(dir_ / "user" / "config" / "zelvik-player" / "map.conf") << "[map]\ntile-url=\ncache-size-mb=0\n";
  // An entry's name is taken up to and including its '=', so "HOME=/x" gives "HOME=". It counts as
  // given when it names one of the test's folders, or when an entry in `environment` starts with
  // it.
  auto given = [&](const std::string& entry) {
    const std::string name = entry.substr(0, entry.find('=') + 1);
    for (const auto& [folder, path] : folders)
      if (name == folder + "=") return true;
    for (const std::string& added : environment)
      if (added.starts_with(name)) return true;
    return false;
  };
  std::vector<std::string> env;
  // Inherited entries are kept only when neither the test's folders nor `environment` set the same
  // name.
  for (char** e = environ; *e != nullptr; ++e)
    if (!given(*e)) env.emplace_back(*e);
  for (const auto& [name, path] : folders) {
    fs::create_directories(path);
    env.push_back(name + "=" + path.string());
  }
  // Message boxes answer themselves, unless the test says otherwise.
  if (!given("ZELVIK_ANSWER_MESSAGE_BOXES=")) env.emplace_back("ZELVIK_ANSWER_MESSAGE_BOXES=1");
  // Desktop settings stay in memory: no settings service writes into the test's folders after the run.
  env.emplace_back("GSETTINGS_BACKEND=memory");
  // The test's entries come last, after the replaced names were dropped, so each name appears
  // once.
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const std::string log = (dir_ / "player.log").string();
  // The player's standard error goes to player.log, emptied at each start; ErrorOutput and
  // WaitForErrorOutput read it from there.
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int spawned = posix_spawn(&player_, program.c_str(), &files, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) {
    // A zero pid tells Close, WaitForExit and PrintStacks that no player runs.
    player_ = 0;
    return "the player did not start";
  }
  return {};
}

std::string PlayerSession::WaitForMainWindow() {
  std::optional<platform::Point> origin;
  // The window is searched for up to 300 times, 100 ms apart, so for about 30 seconds.
  for (int i = 0; i < 300 && !origin; ++i) {
    origin = screen_.FindWindow("Zelvik Player");
    if (!origin) std::this_thread::sleep_for(100ms);
  }
  if (!origin) return "the main window did not show";
  origin_ = *origin;
  // Half a second more passes before the window is used.
  std::this_thread::sleep_for(500ms);
  return {};
}

// The process id in the name keeps concurrently running test processes out of each other's
// folders.
fs::path PlayerSession::CardFolder() { return fs::temp_directory_path() / ("zelvik-e2e-" + std::to_string(::getpid())); }

bool PlayerSession::Close() {
  if (player_ <= 0) return true;
  screen_.Click(At(kCloseButton));
  // When the player ends, WaitForExit records its status and clears player_.
  bool ended = WaitForExit(10'000);
  if (!ended) {
    // The stacks are read while the stalled process is still alive, before it is killed.
    PrintStacks();
    ::kill(player_, SIGKILL);
    ::waitpid(player_, nullptr, 0);
    player_ = 0;
  }
  return ended;
}

void PlayerSession::PrintStacks() const {
  if (player_ <= 0) return;
  const std::string stacks = "gdb -p " + std::to_string(player_) +
                             " -batch -ex 'thread apply all bt' </dev/null 1>&2 2>/dev/null";
  // The message appears only when gdb exists but attaching to the player fails.
  if (std::system("command -v gdb >/dev/null") == 0 && std::system(stacks.c_str()) != 0)
    std::fprintf(stderr, "the player's stacks could not be read\n");
}

bool PlayerSession::WaitForExit(int timeoutMs) {
  if (player_ <= 0) return true;
  int status = 0;
  // The exit is polled every 100 ms, and `<=` adds a final check: 10'000 ms gives 101 checks.
  for (int waited = 0; waited <= timeoutMs; waited += 100) {
    if (::waitpid(player_, &status, WNOHANG) == player_) {
      exitStatus_ = status;
      player_ = 0;
      return true;
    }
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

std::string PlayerSession::ErrorOutput() const {
  std::ifstream in(dir_ / "player.log");
  // Reads the whole log each call; if the log cannot be opened, the result is empty.
  return {std::istreambuf_iterator<char>(in), {}};
}

bool PlayerSession::WaitForErrorOutput(const std::string& text, int timeoutMs) {
  for (int waited = 0; waited < timeoutMs; waited += 100) {
    if (ErrorOutput().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(100ms);
  }
  // A last look after the loop catches text written during the final sleep.
  return ErrorOutput().find(text) != std::string::npos;
}

PlayerSession::~PlayerSession() {
  // The player's own words, for whoever reads a failed run.
  if (!dir_.empty() && ::testing::Test::HasFailure()) std::fprintf(stderr, "%s", ErrorOutput().c_str());
  Close();
  std::error_code ignored;
  // The error_code form keeps a failed removal from throwing out of the destructor.
  if (!dir_.empty()) fs::remove_all(dir_, ignored);
}

std::optional<int> PictureSecond(const platform::Bitmap& shot, platform::Rect area) {
  // The area is copied into a bitmap of its own, so the signature reader sees only that area with
  // its own stride.
  platform::Bitmap picture(area.width, area.height);
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) picture.SetPixel(x, y, shot.Pixel(area.x + x, area.y + y));
  return card::ReadFrameSignature(picture.Bytes(), area.width, area.height, picture.Stride());
}

Reading Read(const platform::Bitmap& mainWindow) {
  Reading reading;
  std::string time = panel_reading::ElapsedTimeText(mainWindow);  // "mm:ss"
  std::optional<int> minutes = Number(time.substr(0, 2)), seconds = Number(time.substr(3, 2));
  // "01:05" gives 1 * 60 + 5 = 65 seconds; any unreadable digit or a missing colon leaves elapsed
  // empty.
  if (minutes && seconds && time[2] == ':') reading.elapsed = *minutes * 60 + *seconds;
  // Speed stays empty when any character read is not a digit.
  reading.speed = Number(panel_reading::SpeedText(mainWindow));
  reading.pictureSecond = PictureSecond(mainWindow, kVideoArea);
  return reading;
}

}  // namespace e2e
