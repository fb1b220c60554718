// zelvik-bench-map: what the map costs. The real player, with its map and
// without it (browsers that start no WebKit, no map service), each round in a
// process of its own on the real desktop:
//
//   - start to main window shown: from the program's start to the main
//     window's first frame; with the map also to the moment its browser has
//     started (WebKit's processes up, its first page loaded)
//   - CPU of 1x playback: a clip of the card plays with the map following
//     (every second a moveMap call), user and system time of the whole process
//     tree (the browser's processes included) per second of playback
//   - resident memory of the whole process tree at the end of that playback
//
//   zelvik-bench-map [CARD_DIR] [--rounds N] [--cpu-seconds S]
//
// CARD_DIR is a card made by zelvik-make-card (its map-tiles.mbtiles is given
// to the player); without it a small one is made for the run. Run it under a
// display (scripts/with-display). The map service stays offline.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/bench/map_bench_round.h"
#include "tools/card/card_writer.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage = "usage: zelvik-bench-map [CARD_DIR] [--rounds N] [--cpu-seconds S]\n";

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Cell(const std::vector<double>& values, const char* format) {
  if (values.empty()) return "-";
  char text[64];
  std::snprintf(text, sizeof text, format, Median(values), *std::max_element(values.begin(), values.end()));
  return text;
}

struct Results {
  std::vector<double> shownMs, browserMs, cpuPercent, rssMb, pssMb;
  int failures = 0;

  void Add(const std::optional<bench::RoundResult>& r) {
    if (!r) {
      ++failures;
      return;
    }
    shownMs.push_back(r->shownMs);
    if (r->browserMs > 0) browserMs.push_back(r->browserMs);
    cpuPercent.push_back(r->cpuPercent);
    rssMb.push_back(r->memory.rssKb / 1024.0);
    pssMb.push_back(r->memory.pssKb / 1024.0);
  }
};

// Runs one round in a process of its own and reads its result line.
std::optional<bench::RoundResult> RunRound(const std::vector<std::string>& args) {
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
  if (result) {
    result->shownMs -= start;
    if (result->browserMs > 0) result->browserMs -= start;
  }
  return result;
}

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string_view(argv[1]) == "--round") return bench::RunMapRound(argc, argv);

  std::string cardDir;
  int rounds = 5;
  double cpuSeconds = 6.0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg == "--rounds" || arg == "--cpu-seconds") && i + 1 < argc) {
      const double value = std::atof(argv[++i]);
      if (value <= 0) return Usage();
      if (arg == "--rounds") rounds = static_cast<int>(value);
      else cpuSeconds = value;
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
  if (cardDir.empty()) {
    cardDir = (work / "card").string();
    std::cout << "Making a demo card in " << cardDir << " ...\n";
    // Clips of 30 s: the drive keeps its fix past the measured seconds.
    const std::string error = card::MakeCard(cardDir, {2, 15, 30}, 2, std::cout);
    if (!error.empty()) {
      std::cerr << error << "\n";
      return 1;
    }
  }
  fs::create_directories(work / "config" / "zelvik-player");
  std::ofstream(work / "config" / "zelvik-player" / "map.conf") << "[map]\ntile-url=\ncache-size-mb=0\n";
  ::setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (work / "run").c_str(), 1);
  ::setenv("GSETTINGS_BACKEND", "memory", 1);
  fs::create_directories(work / "run");

  Results with, without;
  for (int round = 0; round < rounds; ++round) {
    // Each goes first every other round.
    for (bool map : {round % 2 == 0, round % 2 != 0}) {
      std::vector<std::string> args = {"zelvik-bench-map", "--round", map ? "with" : "without", cardDir,
                                       (work / "config.sys").string(), std::to_string(cpuSeconds)};
      (map ? with : without).Add(RunRound(args));
      std::cout << "." << std::flush;
    }
  }
  std::cout << "\n";
  fs::remove_all(work);

  std::printf("What the map costs, %d rounds each, medians (worst):\n", rounds);
  std::printf("  %-44s %-18s %s\n", "", "with the map", "without");
  std::printf("  %-44s %-18s %s\n", "start to main window shown (ms)", Cell(with.shownMs, "%.0f (%.0f)").c_str(),
              Cell(without.shownMs, "%.0f (%.0f)").c_str());
  std::printf("  %-44s %-18s %s\n", "start to browser started (ms)", Cell(with.browserMs, "%.0f (%.0f)").c_str(),
              "-");
  std::printf("  %-44s %-18s %s\n", "CPU during 1x playback (% of one core)",
              Cell(with.cpuPercent, "%.1f (%.1f)").c_str(), Cell(without.cpuPercent, "%.1f (%.1f)").c_str());
  std::printf("  %-44s %-18s %s\n", "resident memory, process tree, RSS (MB)", Cell(with.rssMb, "%.0f (%.0f)").c_str(),
              Cell(without.rssMb, "%.0f (%.0f)").c_str());
  std::printf("  %-44s %-18s %s\n", "resident memory, process tree, PSS (MB)", Cell(with.pssMb, "%.0f (%.0f)").c_str(),
              Cell(without.pssMb, "%.0f (%.0f)").c_str());
  if (with.failures + without.failures > 0)
    std::printf("  %d rounds with the map and %d without failed\n", with.failures, without.failures);
  return with.failures + without.failures > 0 ? 1 : 0;
}
