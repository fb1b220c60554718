#include "tools/bench/journey_player_bench.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/geometry.h"
#include "platform/raster/bitmap.h"
#include "tests/e2e/x_screen.h"
#include "tools/bench/process_tree.h"
#include "tools/card/card_plan.h"
#include "tools/card/card_writer.h"
#include "tools/card/frame_signature.h"
#include "trips/card_journeys.h"

extern char** environ;

namespace bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// 16 clips of 30 s: the card's first six are of kinds of their own (an event,
// a button clip, parking, one without a data file, one that does not decode);
// the ten after them are plain clips of one drive, in both clip folders.
constexpr card::CardOptions kCard{16, 15, 30};
constexpr int kFirstPlainClip = 6;
constexpr double kClickGoalMs = 300;
constexpr double kCpuRatioGoal = 1.10;
constexpr int kPictureWaitMs = 5000;
constexpr auto kWarmUp = 4s;

// Where things are on the main window, from its top left corner.
constexpr platform::Rect kVideoArea{19, 68, 601, 350};
constexpr platform::Point kFirstRow{28 + 200, 610 + 8};
constexpr platform::Point kPlayButton{416 + 31, 548 + 19};
constexpr platform::Point kMapButton{509 + 29, 429 + 20};
constexpr platform::Point kMainCloseButton{908 + 32, 10 + 16};
constexpr int kMainWidth = 999;

// And on the journey window. It opens over the main window's right part, the
// video and the map button among it, and is moved beside it for the run.
constexpr platform::Rect kTimeline{8, 558, 644, 64};
constexpr platform::Point kJourneyCloseButton{580 + 32, 10 + 16};
constexpr platform::Colour kTimelineBackground = platform::Rgb(0x15, 0x19, 0x1f);
constexpr platform::Colour kClipLine = platform::Rgb(0x3c, 0x46, 0x53);

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  double one = 0, five = 0, fifteen = 0;
  in >> one >> five >> fifteen;
  char text[64];
  std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
  return text;
}

bool WaitFor(const std::function<bool()>& done, int timeoutMs, std::chrono::milliseconds poll = 50ms) {
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(poll);
  }
  return true;
}

// The player started on a card, its windows found and placed side by side.
class Player {
 public:
  explicit Player(fs::path dir) : dir_(std::move(dir)) {}
  ~Player() { Close(); }

  std::string Start(const std::string& startFolder) {
    if (!screen_.Open()) return "no X display";
    const fs::path program = dir_ / "zelvik-player";
    fs::copy_file(ZELVIK_PLAYER, program, fs::copy_options::overwrite_existing);
    fs::copy_file(ZELVIK_MAP_MODULE_FILE, dir_ / fs::path(ZELVIK_MAP_MODULE_FILE).filename(),
                  fs::copy_options::overwrite_existing);
    // Settings and pages in the run's own folders; the map offline, on the card's tiles.
    const fs::path config = dir_ / "user" / "config", run = dir_ / "user" / "run";
    fs::create_directories(config / "zelvik-player");
    fs::create_directories(run);
    std::ofstream(config / "zelvik-player" / "map.conf") << "[map]\ntile-url=\ncache-size-mb=0\n";
    const std::vector<std::string> ours = {"XDG_CONFIG_HOME=" + config.string(), "XDG_RUNTIME_DIR=" + run.string(),
                                           "ZELVIK_ANSWER_MESSAGE_BOXES=1", "GSETTINGS_BACKEND=memory"};
    std::vector<std::string> env;
    for (char** e = environ; *e != nullptr; ++e) {
      const std::string entry = *e;
      const std::string name = entry.substr(0, entry.find('=') + 1);
      if (std::none_of(ours.begin(), ours.end(), [&](const std::string& o) { return o.starts_with(name); }))
        env.push_back(entry);
    }
    env.insert(env.end(), ours.begin(), ours.end());
    std::vector<std::string> arguments = {program.string(),
                                          "--offline-tiles=" + (dir_ / "map-tiles.mbtiles").string(), startFolder};
    std::vector<char*> argv, envp;
    for (std::string& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    const std::string log = (dir_ / "player.log").string();
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int failed = posix_spawn(&pid_, program.c_str(), &files, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) {
      pid_ = 0;
      return "the player did not start";
    }
    if (!WaitFor([&] { return screen_.FindWindow("Zelvik Player").has_value(); }, 30000, 100ms))
      return "the main window did not show";
    std::this_thread::sleep_for(500ms);
    screen_.MoveWindow("Zelvik Player", {0, 0});
    if (!WaitFor([&] { return screen_.FindWindow("Zelvik Player") == platform::Point{0, 0}; }, 5000))
      return "the main window could not be moved";
    main_ = {0, 0};
    return {};
  }

  void Close() {
    if (pid_ <= 0) return;
    screen_.Click(At(kMainCloseButton));
    for (int i = 0; i < 100; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = 0;
        return;
      }
      std::this_thread::sleep_for(100ms);
    }
    StopProcess(pid_);
    pid_ = 0;
  }

  pid_t Pid() const { return pid_; }
  std::string Log() const {
    std::ifstream in(dir_ / "player.log");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  x_screen::Display& Screen() { return screen_; }
  platform::Point At(platform::Point client) const { return {main_.x + client.x, main_.y + client.y}; }

  // The second the picture in the video window shows, by its band.
  std::optional<int> ShownSecond() {
    const platform::Bitmap shot =
        screen_.Capture({main_.x + kVideoArea.x, main_.y + kVideoArea.y, kVideoArea.width, kVideoArea.height});
    return card::ReadFrameSignature(shot.Bytes(), shot.Width(), shot.Height(), shot.Stride());
  }

  // Opens the journey window from the map button and puts it beside the main
  // window; true once its timeline is drawn (a line where each of `clipLines` is).
  bool OpenJourneyWindow(const std::vector<int>& clipLines) {
    screen_.Click(At(kMapButton));
    if (!WaitFor([&] { return screen_.FindWindow("Map").has_value(); }, 10000)) return false;
    journey_ = {main_.x + kMainWidth + 10, main_.y};
    screen_.MoveWindow("Map", journey_);
    if (!WaitFor([&] { return screen_.FindWindow("Map") == journey_; }, 5000)) return false;
    return WaitFor([&] { return TimelineDrawn(clipLines); }, 20000);
  }

  bool CloseJourneyWindow() {
    screen_.Click({journey_.x + kJourneyCloseButton.x, journey_.y + kJourneyCloseButton.y});
    return WaitFor([&] { return !screen_.FindWindow("Map").has_value(); }, 5000);
  }

  // Presses the timeline at x (from the timeline's left), below its event marks.
  void ClickTimeline(int x) {
    screen_.Click({journey_.x + kTimeline.x + x, journey_.y + kTimeline.y + 44});
  }

 private:
  // The timeline's bottom row: its background, and the line where each clip begins.
  bool TimelineDrawn(const std::vector<int>& clipLines) {
    const platform::Bitmap strip =
        screen_.Capture({journey_.x + kTimeline.x, journey_.y + kTimeline.y, kTimeline.width, kTimeline.height});
    if (strip.Width() != kTimeline.width) return false;
    const auto at = [&](int x) { return strip.Pixel(x, kTimeline.height - 1) & 0xFFFFFF; };
    int lines = 0;
    for (int x : clipLines) lines += at(x) == kClipLine;
    return lines * 2 >= static_cast<int>(clipLines.size()) &&
           (at(kTimeline.width - 2) == kTimelineBackground || at(kTimeline.width / 2 + 3) == kTimelineBackground);
  }

  x_screen::Display screen_;
  fs::path dir_;
  pid_t pid_ = 0;
  platform::Point main_{};
  platform::Point journey_{};
};

// The drive's plain clips as the journey holds them.
struct Target {
  std::size_t clip = 0;  // in the journey
  std::string name;
};

struct Drive {
  Journey journey;
  std::vector<Target> plain;
  std::vector<int> clipLines;  // x on the timeline where each clip after the first begins

  // x on the timeline of a clip's second: the page takes the moment under a
  // whole pixel's left edge, so the first pixel well inside the moment.
  int X(const Target& target, int second) const {
    const int moment = journey.MomentOf({target.clip, second});
    return static_cast<int>(std::ceil((moment + 0.3) * kTimeline.width / journey.Duration()));
  }
};

std::optional<Drive> ReadDrive(const fs::path& card) {
  const std::vector<card::PlannedClip> plan = card::PlanCard(kCard);
  const std::string dcim = (card / "DCIM").string();
  ReadProblems problems;
  const std::vector<Journey> journeys = ReadCardJourneys(plan.back().ClipPath(dcim), problems);
  const Journey* journey = FindJourney(journeys, plan.back().ClipPath(dcim));
  if (journey == nullptr) return std::nullopt;
  Drive drive{*journey, {}, {}};
  for (std::size_t i = 0; i < journey->clips.size(); ++i) {
    const JourneyClip& clip = journey->clips[i];
    if (i > 0) drive.clipLines.push_back(clip.offset * kTimeline.width / journey->Duration());
    for (const card::PlannedClip& planned : plan)
      if (planned.index >= kFirstPlainClip && planned.clipName == clip.clipName)
        drive.plain.push_back({i, clip.clipName});
  }
  if (drive.plain.size() < 3) return std::nullopt;
  return drive;
}

// Times until the picture of `second` shows; nothing when it never does.
std::optional<double> TimeUntilPicture(Player& player, int second) {
  const Clock::time_point start = Clock::now();
  std::optional<double> ms;
  WaitFor(
      [&] {
        if (player.ShownSecond() != second) return false;
        ms = Ms(Clock::now() - start);
        return true;
      },
      kPictureWaitMs, 2ms);
  return ms;
}

// The CPU of the player's whole process tree per second of playback over
// `seconds`, and the seconds the picture moved on meanwhile.
struct CpuRound {
  double perSecond = 0;
  double ownPerSecond = 0;  // of the player's own process alone (WebKit's processes are the rest)
  int played = 0;
};
CpuRound MeasureCpu(Player& player, double seconds) {
  const std::optional<int> before = player.ShownSecond();
  const Clock::time_point start = Clock::now();
  const double cpuStart = CpuSeconds(ProcessTree(player.Pid())), ownStart = CpuSeconds({player.Pid()});
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double cpu = CpuSeconds(ProcessTree(player.Pid())) - cpuStart, own = CpuSeconds({player.Pid()}) - ownStart;
  const double wall = Ms(Clock::now() - start) / 1000;
  const std::optional<int> after = player.ShownSecond();
  return {cpu / wall, own / wall, before && after ? *after - *before : -1};
}

void PrintMs(const char* what, double ms, const char* goal) {
  std::printf("%-58s %9.1f ms   %s\n", what, ms, goal);
}

}  // namespace

int RunJourneyPlayerBench(const JourneyPlayerOptions& options) {
  const fs::path dir = fs::temp_directory_path() / ("zelvik-bench-journey-player-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  struct RemoveAtEnd {
    fs::path dir;
    ~RemoveAtEnd() {
      std::error_code ignored;
      fs::remove_all(dir, ignored);
    }
  } removeAtEnd{dir};
  std::printf("\nThe real player on a card of %d clips of %d s (800 x 480 MJPEG, %d frames a second); load %s\n",
              kCard.clips, kCard.seconds, kCard.fps, LoadAverage().c_str());
  std::fflush(stdout);
  std::ostringstream report;
  if (const std::string error = card::MakeCard(dir.string(), kCard, 2, report); !error.empty()) {
    std::printf("the card was not made: %s\n", error.c_str());
    return 1;
  }
  const std::optional<Drive> drive = ReadDrive(dir);
  if (!drive) {
    std::printf("the card's drive was not found\n");
    return 1;
  }
  const std::vector<Target>& plain = drive->plain;
  std::printf("the drive: %zu clips, %d s; %zu plain clips clicked into\n", drive->journey.clips.size(),
              drive->journey.Duration(), plain.size());

  int status = 0;
  {
    Player player(dir);
    const auto fail = [&](const std::string& what) {
      std::printf("%s\n", what.c_str());
      const std::string log = player.Log();
      if (!log.empty()) std::printf("the player wrote:\n%s\n", log.c_str());
      return 1;
    };
    if (const std::string error = player.Start((dir / "DCIM" / card::ClipFolderName(1)).string()); !error.empty())
      return fail(error);
    // The first clip of the folder, played.
    player.Screen().Click(player.At(kFirstRow));
    std::this_thread::sleep_for(700ms);
    player.Screen().Click(player.At(kPlayButton));
    std::optional<int> first;
    if (!WaitFor([&] { return (first = player.ShownSecond()).has_value(); }, 10000) ||
        !WaitFor([&] { const std::optional<int> now = player.ShownSecond(); return now && *now > *first; }, 5000))
      return fail("the first clip did not play");
    if (!player.OpenJourneyWindow(drive->clipLines)) return fail("the journey window drew no timeline");

    // Timeline clicks, each into another plain clip than the one playing, at
    // another second than the one shown.
    std::vector<double> clicks;
    int missed = 0;
    std::string eachClick;
    char each[64];
    for (int i = 0; i < options.clicks; ++i) {
      const Target& target = plain[(i * 3 + 1) % plain.size()];
      const int shown = player.ShownSecond().value_or(0);
      int second = 4 + i * 7 % 20;
      if (second >= shown - 1 && second <= shown + 3)
        second = second + 8 <= kCard.seconds - 3 ? second + 8 : second - 8;
      player.ClickTimeline(drive->X(target, second));
      if (std::optional<double> ms = TimeUntilPicture(player, second)) {
        clicks.push_back(*ms);
        std::snprintf(each, sizeof each, " %.0f (%s)", *ms, target.name.substr(0, 8).c_str());
      } else {
        ++missed;
        std::snprintf(each, sizeof each, " never (%s)", target.name.substr(0, 8).c_str());
      }
      eachClick += each;
      std::this_thread::sleep_for(1200ms);
    }
    if (clicks.empty()) return fail("no timeline click showed its picture");
    char what[96];
    std::snprintf(what, sizeof what, "timeline click -> picture of the new moment, median of %zu", clicks.size());
    const double median = Median(clicks);
    std::printf("%-58s %9.1f ms   goal <= %5.0f ms   %s\n", what, median, kClickGoalMs,
                median <= kClickGoalMs ? "met" : "not met");
    PrintMs("timeline click -> picture of the new moment, worst", *std::max_element(clicks.begin(), clicks.end()),
            "");
    std::printf("  each click, ms (the clip clicked into):%s\n", eachClick.c_str());
    if (missed > 0) {
      std::printf("%d clicks showed no picture of their second within %d ms\n", missed, kPictureWaitMs);
      status = 1;
    }
    std::fflush(stdout);

    // CPU while playing: rounds of the journey window open (its route drawn)
    // and closed, each from the first second of a plain clip, after a warm-up.
    std::vector<double> with, without, withOwn, withoutOwn;
    std::string played;
    for (int round = 0; round < options.rounds; ++round) {
      if (round > 0 && !player.OpenJourneyWindow(drive->clipLines)) return fail("the journey window drew no timeline");
      const Target& a = plain[(2 * round) % plain.size()];
      const Target& b = plain[(2 * round + 1) % plain.size()];
      player.ClickTimeline(drive->X(a, 1));
      TimeUntilPicture(player, 1);
      std::this_thread::sleep_for(kWarmUp);
      const CpuRound open = MeasureCpu(player, options.cpuSeconds);
      player.ClickTimeline(drive->X(b, 1));
      TimeUntilPicture(player, 1);
      if (!player.CloseJourneyWindow()) return fail("the journey window did not close");
      std::this_thread::sleep_for(kWarmUp);
      const CpuRound closed = MeasureCpu(player, options.cpuSeconds);
      with.push_back(open.perSecond);
      without.push_back(closed.perSecond);
      withOwn.push_back(open.ownPerSecond);
      withoutOwn.push_back(closed.ownPerSecond);
      played += " " + std::to_string(open.played) + "/" + std::to_string(closed.played);
    }
    const double withCpu = Median(with), withoutCpu = Median(without);
    std::printf("CPU-seconds per played second of the player's process tree, median of %d rounds of %.0f s\n",
                options.rounds, options.cpuSeconds);
    std::printf("  (seconds the picture moved on in each round, open/closed:%s)\n", played.c_str());
    std::printf("%-58s %9.4f   (the player's own process %.4f)\n", "  journey window open, its route drawn", withCpu,
                Median(withOwn));
    std::printf("%-58s %9.4f   (the player's own process %.4f)\n", "  journey window closed (the embedded map only)",
                withoutCpu, Median(withoutOwn));
    std::printf("%-58s %+9.4f\n", "  difference", withCpu - withoutCpu);
    const double ratio = withoutCpu > 0 ? withCpu / withoutCpu : 0;
    std::printf("%-58s %9.3f      goal <= %.2f      %s\n", "CPU while playing, journey window open / closed", ratio,
                kCpuRatioGoal, ratio > 0 && ratio <= kCpuRatioGoal ? "met" : "not met");

    // Paused, nothing moves: what the journey window costs then is work of
    // its own (timers, animations), not the per-second update.
    player.Screen().Click(player.At(kPlayButton));
    std::optional<int> still;
    if (WaitFor([&] {
          const std::optional<int> now = player.ShownSecond();
          std::this_thread::sleep_for(1200ms);
          return now && (still = player.ShownSecond()) == now;
        }, 5000)) {
      std::this_thread::sleep_for(kWarmUp);
      const CpuRound closed = MeasureCpu(player, options.cpuSeconds);
      if (!player.OpenJourneyWindow(drive->clipLines)) return fail("the journey window drew no timeline");
      std::this_thread::sleep_for(kWarmUp);
      const CpuRound open = MeasureCpu(player, options.cpuSeconds);
      std::printf("%-58s %9.4f\n", "  paused, journey window open, per second", open.perSecond);
      std::printf("%-58s %9.4f\n", "  paused, journey window closed, per second", closed.perSecond);
    } else {
      std::printf("the player did not pause: CPU while paused not measured\n");
    }
    std::printf("load average at the end: %s\n", LoadAverage().c_str());
  }
  return status;
}

}  // namespace bench
