// zelvik-bench-map: what the map costs. The real player with its map, without
// it (browsers that start no WebKit, no map service) and gst-play-1.0 beside
// them, each run in a process of its own on the real desktop, round by round
// in turns, on clips of 800 x 480 MJPEG (the camera's) and 1920 x 1080 H.264:
//
//   - CPU of 1x playback: user and system time of the whole process tree (the
//     browser's processes included) per second of playback, measured once the
//     map's page has drawn its tiles and three seconds have passed
//   - resident memory of the whole process tree at the end of that playback
//   - start to main window shown; clip opened (a second and a half after the
//     window shows, as a person's first click) to the map's page loaded and to
//     its tiles drawn
//
//   zelvik-bench-map [CARD_DIR] [--rounds N] [--cpu-seconds S] [--only mjpeg|h264] [--detached]
//
// CARD_DIR is a card made by zelvik-make-card (its map-tiles.mbtiles is given
// to the player) for the MJPEG rounds; without it a small one is made for the
// run. The H.264 clip is made for the run from the same drive. --detached also
// opens the detached map in the rounds with the map. Run it under a display
// (scripts/with-display). The map service stays offline.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/bench/map_bench_round.h"
#include "tools/card/card_plan.h"
#include "tools/card/card_writer.h"
#include "tools/card/clip_encoder.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: zelvik-bench-map [CARD_DIR] [--rounds N] [--cpu-seconds S] [--only mjpeg|h264] [--detached]\n";
constexpr double kWarmUpSeconds = 3.0;  // as the player's rounds wait once the clip plays
constexpr double kMjpegCpuGoal = 1.25;  // with the map, times without it
constexpr double kMjpegPssGoal = 2.0;
constexpr double kH264CpuGoal = 1.10;
constexpr double kFirstPageGoalMs = 600;

// 30-second clips: the drive keeps its fix past the measured seconds.
const card::CardOptions kCardOptions{2, 15, 30};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Worst(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

std::string Cell(const std::vector<double>& values, const char* format) {
  if (values.empty()) return "-";
  char text[64];
  std::snprintf(text, sizeof text, format, Median(values), Worst(values));
  return text;
}

// What the runs of one program on one clip measured.
struct Results {
  std::vector<double> shownMs, pageMs, tilesMs, cpu, ownCpu, otherCpu, rssMib, pssMib;
  int failures = 0;

  void Add(const std::optional<bench::RoundResult>& r) {
    if (!r) {
      ++failures;
      return;
    }
    if (r->shownMs > 0) shownMs.push_back(r->shownMs);
    if (r->pageMs > 0) pageMs.push_back(r->pageMs - r->openedMs);
    if (r->tilesMs > 0) tilesMs.push_back(r->tilesMs - r->openedMs);
    cpu.push_back(r->cpuSecondsPerSecond);
    ownCpu.push_back(r->ownCpuSecondsPerSecond);
    otherCpu.push_back(r->cpuSecondsPerSecond - r->ownCpuSecondsPerSecond);
    rssMib.push_back(r->memory.rssKb / 1024.0);
    pssMib.push_back(r->memory.pssKb / 1024.0);
  }
};

struct ClipResults {
  std::string name;
  Results with, without, gstPlay;
};

// Runs one round of the player in a process of its own and reads its result line.
std::optional<bench::RoundResult> RunPlayerRound(const std::vector<std::string>& args) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<std::string> copies = args;
  std::vector<char*> argv;
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const double start = bench::MonotonicMs();
  const int spawned = posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  std::string output;
  char buffer[512];
  for (ssize_t n; spawned == 0 && (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  ::close(pipeFds[0]);
  int status = 0;
  if (spawned != 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return std::nullopt;
  std::optional<bench::RoundResult> result = bench::ParseRoundResult(output);
  // From the program's start.
  if (result && result->shownMs > 0) result->shownMs -= start;
  return result;
}

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// gst-play-1.0 on the clip, measured as the player's rounds are.
std::optional<bench::RoundResult> RunGstPlayRound(const std::string& clip, double seconds) {
  const pid_t pid = bench::SpawnQuietly({"gst-play-1.0", "--no-interactive", clip});
  if (pid == 0) return std::nullopt;
  Wait(kWarmUpSeconds);
  const double before = bench::CpuSeconds(bench::ProcessTree(pid));
  const double ownBefore = bench::CpuSeconds({pid});
  Wait(seconds);
  const std::vector<pid_t> tree = bench::ProcessTree(pid);
  bench::RoundResult result;
  result.cpuSecondsPerSecond = (bench::CpuSeconds(tree) - before) / seconds;
  result.ownCpuSecondsPerSecond = (bench::CpuSeconds({pid}) - ownBefore) / seconds;
  result.memory = bench::ResidentMemory(tree);
  const bool ran = ::waitpid(pid, nullptr, WNOHANG) == 0;
  bench::StopProcess(pid);
  return ran ? std::optional(result) : std::nullopt;
}

// The first clip of a card's first clip folder, in path order.
std::string FirstClip(const fs::path& card) {
  std::vector<fs::path> clips;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(card / "DCIM" / "00000", error))
    if (entry.path().extension() == ".avi" && entry.is_regular_file(error)) clips.push_back(entry.path());
  std::sort(clips.begin(), clips.end());
  return clips.empty() ? std::string() : clips.front().string();
}

// The card of the run again with its first clip as 1920 x 1080 H.264: the
// same drive, data file and tiles.
std::string MakeH264Card(const fs::path& from, const fs::path& to) {
  const card::PlannedClip first = card::PlanCard(kCardOptions).front();
  std::error_code error;
  fs::create_directories(to / "DCIM" / first.FolderName(), error);
  for (const fs::path& file : {fs::path("map-tiles.mbtiles"), fs::path("DCIM") / "recinfo.bin",
                               fs::path("DCIM") / first.FolderName() / first.dataName}) {
    if (!error) fs::copy_file(from / file, to / file, error);
  }
  if (error) return "cannot copy the card: " + error.message();
  return card::EncodeClip(first.ClipPath((to / "DCIM").string()), first, kCardOptions.fps, card::VideoCodec::H264,
                          1920, 1080);
}

// How busy the machine's processors were between two readings of /proc/stat.
struct ProcessorTimes {
  long long busy = 0, all = 0;
  static ProcessorTimes Now() {
    std::ifstream in("/proc/stat");
    std::string cpu;
    long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
    in >> cpu >> user >> nice >> system >> idle >> iowait >> irq >> softirq >> steal;
    return {user + nice + system + irq + softirq + steal, user + nice + system + idle + iowait + irq + softirq + steal};
  }
};

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

void PrintRow(const char* what, const std::string& with, const std::string& without, const std::string& gst) {
  std::printf("  %-40s %-16s %-16s %s\n", what, with.c_str(), without.c_str(), gst.c_str());
}

void PrintClip(const ClipResults& c) {
  std::printf("\n%s\n", c.name.c_str());
  PrintRow("", "with the map", "without", "gst-play");
  PrintRow("CPU-seconds per played second", Cell(c.with.cpu, "%.4f (%.4f)"), Cell(c.without.cpu, "%.4f (%.4f)"),
           Cell(c.gstPlay.cpu, "%.4f (%.4f)"));
  PrintRow("  of it, the program's own process", Cell(c.with.ownCpu, "%.4f (%.4f)"),
           Cell(c.without.ownCpu, "%.4f (%.4f)"), Cell(c.gstPlay.ownCpu, "%.4f (%.4f)"));
  PrintRow("  of it, its other processes (WebKit's)", Cell(c.with.otherCpu, "%.4f (%.4f)"),
           Cell(c.without.otherCpu, "%.4f (%.4f)"), Cell(c.gstPlay.otherCpu, "%.4f (%.4f)"));
  PrintRow("process tree's PSS at the end (MiB)", Cell(c.with.pssMib, "%.0f (%.0f)"),
           Cell(c.without.pssMib, "%.0f (%.0f)"), Cell(c.gstPlay.pssMib, "%.0f (%.0f)"));
  PrintRow("process tree's RSS at the end (MiB)", Cell(c.with.rssMib, "%.0f (%.0f)"),
           Cell(c.without.rssMib, "%.0f (%.0f)"), Cell(c.gstPlay.rssMib, "%.0f (%.0f)"));
  PrintRow("start to main window shown (ms)", Cell(c.with.shownMs, "%.0f (%.0f)"),
           Cell(c.without.shownMs, "%.0f (%.0f)"), "-");
  PrintRow("clip opened to map page loaded (ms)", Cell(c.with.pageMs, "%.0f (%.0f)"), "-", "-");
  PrintRow("clip opened to its tiles drawn (ms)", Cell(c.with.tilesMs, "%.0f (%.0f)"), "-", "-");
  if (c.with.failures + c.without.failures + c.gstPlay.failures > 0)
    std::printf("  failed rounds: %d with the map, %d without, %d of gst-play\n", c.with.failures, c.without.failures,
                c.gstPlay.failures);
}

// One goal: the figure beside it, met or not.
void PrintGoal(const std::string& what, double figure, double goal, const char* unit) {
  std::printf("  %-58s %7.2f%s  goal <= %.2f%s  %s\n", what.c_str(), figure, unit, goal, unit,
              figure > 0 && figure <= goal ? "met" : "not met");
}

double Ratio(const std::vector<double>& with, const std::vector<double>& without) {
  return Median(without) > 0 ? Median(with) / Median(without) : 0;
}

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "--round") return bench::RunMapRound(argc, argv);

  std::string cardDir, only;
  int rounds = 5;
  double cpuSeconds = 8.0;
  bool detached = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--rounds" || arg == "--cpu-seconds") && i + 1 < argc) {
      const double value = std::atof(argv[++i]);
      if (value <= 0) return Usage();
      if (arg == "--rounds") rounds = static_cast<int>(value);
      else cpuSeconds = value;
    } else if (arg == "--only" && i + 1 < argc) {
      only = argv[++i];
      if (only != "mjpeg" && only != "h264") return Usage();
    } else if (arg == "--detached") {
      detached = true;
    } else if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (!arg.starts_with("-") && cardDir.empty()) {
      cardDir = arg;
    } else {
      return Usage();
    }
  }

  // The player's settings and runtime folder for the run: an offline map service without a tile cache.
  char made[] = "/tmp/zelvik-bench-map-XXXXXX";
  if (::mkdtemp(made) == nullptr) return 1;
  const fs::path work = made;
  std::cout << "Making the clips of the run in " << work.string() << " ...\n";
  std::ostringstream ignored;
  if (std::string error = card::MakeCard((work / "card").string(), kCardOptions, 2, ignored); !error.empty()) {
    std::cerr << error << "\n";
    return 1;
  }
  if (cardDir.empty()) cardDir = (work / "card").string();
  struct Clip {
    std::string name, card, file;
    const char* kind;
  };
  std::vector<Clip> clips;
  if (only != "h264") clips.push_back({"800 x 480 MJPEG, the camera's", cardDir, FirstClip(cardDir), "mjpeg"});
  if (only != "mjpeg") {
    if (std::string error = MakeH264Card(work / "card", work / "card-h264"); !error.empty()) {
      std::cerr << error << "\n";
      return 1;
    }
    const std::string card = (work / "card-h264").string();
    clips.push_back({"1920 x 1080 H.264", card, FirstClip(card), "h264"});
  }
  fs::create_directories(work / "config" / "zelvik-player");
  std::ofstream(work / "config" / "zelvik-player" / "map.conf") << "[map]\ntile-url=\ncache-size-mb=0\n";
  ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
  ::setenv("GSETTINGS_BACKEND", "memory", 1);
  fs::create_directories(work / "run");

  const std::string loadBefore = LoadAverage();
  const ProcessorTimes timesBefore = ProcessorTimes::Now();
  std::vector<ClipResults> results;
  for (const Clip& clip : clips) {
    ClipResults r{clip.name, {}, {}, {}};
    for (int round = 0; round < rounds; ++round) {
      // Each goes first in turn.
      for (int turn = 0; turn < 3; ++turn) {
        switch ((round + turn) % 3) {
          case 0:
          case 1: {
            const bool map = (round + turn) % 3 == 0;
            std::vector<std::string> args = {"zelvik-bench-map", "--round",
                                             map ? (detached ? "detached" : "with") : "without", clip.card,
                                             (work / "config.sys").string(), std::to_string(cpuSeconds)};
            (map ? r.with : r.without).Add(RunPlayerRound(args));
            break;
          }
          default:
            r.gstPlay.Add(RunGstPlayRound(clip.file, cpuSeconds));
        }
        std::cout << "." << std::flush;
      }
    }
    results.push_back(std::move(r));
  }
  const ProcessorTimes timesAfter = ProcessorTimes::Now();
  std::cout << "\n";
  fs::remove_all(work);

  std::printf("What the map costs: %d rounds of each in turns, %.0f s of 1x playback measured; medians (worst)%s\n",
              rounds, cpuSeconds, detached ? "; with the detached map open too" : "");
  const double all = static_cast<double>(timesAfter.all - timesBefore.all);
  std::printf("The machine: %u processors, load average %s before and %s after; %.0f %% busy meanwhile\n",
              std::thread::hardware_concurrency(), loadBefore.c_str(), LoadAverage().c_str(),
              all > 0 ? 100.0 * static_cast<double>(timesAfter.busy - timesBefore.busy) / all : 0.0);
  for (const ClipResults& r : results) PrintClip(r);

  std::printf("\nGoals\n");
  int failures = 0;
  for (std::size_t i = 0; i < results.size(); ++i) {
    const ClipResults& r = results[i];
    failures += r.with.failures + r.without.failures + r.gstPlay.failures;
    if (std::string_view(clips[i].kind) == "mjpeg") {
      PrintGoal("800 x 480: CPU with the map, times without", Ratio(r.with.cpu, r.without.cpu), kMjpegCpuGoal, " x");
      PrintGoal("800 x 480: PSS with the map, times without", Ratio(r.with.pssMib, r.without.pssMib), kMjpegPssGoal,
                " x");
      PrintGoal("800 x 480: clip opened to the map's page loaded, median (ms)", Median(r.with.pageMs),
                kFirstPageGoalMs, "");
    } else {
      PrintGoal("1920 x 1080: CPU with the map, times without", Ratio(r.with.cpu, r.without.cpu), kH264CpuGoal,
                " x");
    }
    std::printf("  %-58s %7.2f x\n", (std::string(clips[i].kind) + ": player without the map, times gst-play").c_str(),
                Ratio(r.without.cpu, r.gstPlay.cpu));
  }
  return failures > 0 ? 1 : 0;
}
