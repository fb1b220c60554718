/*
 * Measures the player against gst-play-1.0 on clips encoded for the run, and prints a table of
 * medians. RunVersusGstPlay prepares a temporary home holding an offline map.conf and a copy of
 * the running executable, then encodes one clip per kind. For each round it runs that copy with
 * --player-round and then gst-play-1.0. Each run is spawned, warmed up, sampled for CPU and peak
 * memory, and stopped. RunPlayerRound is the entry of that child: it installs a desktop backend
 * wrapped in MaplessBackend for the whole of InitInstance.
 */
#include "tools/bench/versus_gst_play.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/zelvik_player_app.h"
#include "platform/backend.h"
#include "tools/bench/mapless_backend.h"
#include "tools/bench/process_tree.h"
#include "tools/card/clip_encoder.h"

namespace fs = std::filesystem;

namespace bench {
namespace {

// Both also set the clip's length, together with the measured seconds.
constexpr double kWarmUpSeconds = 3.0;
constexpr double kPausedSeconds = 5.0;
// The pause button of the main window, in its client area.
constexpr int kPauseX = 416 + 31, kPauseY = 548 + 19;

struct ClipKind {
  const char* name;
  card::VideoCodec codec;
  int width, height;
};
// Clip files are named by width alone, so each width here must be distinct: clip_800, clip_1280,
// clip_1920.
constexpr ClipKind kClips[] = {{"800 x 480 MJPEG", card::VideoCodec::Mjpeg, 800, 480},
                               {"1280 x 720 MJPEG", card::VideoCodec::Mjpeg, 1280, 720},
                               {"1920 x 1080 H.264", card::VideoCodec::H264, 1920, 1080}};

struct Run {
  double cpuMsPerSecond = 0;
  double peakMib = 0;
  // Left empty when the pause click fails.
  std::optional<double> pausedMsPerSecond;
};

// Takes a copy, so sorting leaves the caller's vector alone; empty gives 0. {3, 1, 2} gives 2; {4,
// 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// CPU of the process alone, in milliseconds per second of wall time, over `seconds`.
double CpuMsPerSecond(pid_t pid, double seconds) {
  // Counts only this pid, not any processes it started; 0.8 s of CPU over 16 s gives 50 ms/s.
  const double before = CpuSeconds({pid});
  Wait(seconds);
  return (CpuSeconds({pid}) - before) * 1000.0 / seconds;
}

// Presses the player's pause button as a user would.
bool ClickPause() {
  // --sync makes xdotool wait for a visible window titled exactly "Zelvik Player"; %1 is its first
  // match, and the coordinates are relative to that window.
  const std::string command = "xdotool search --sync --onlyvisible --name '^Zelvik Player$' "
                              "mousemove --window %1 " + std::to_string(kPauseX) + " " + std::to_string(kPauseY) +
                              " click 1 >/dev/null 2>&1";
  // Success only when the shell reports exit status 0; any failure leaves the run without a paused
  // figure.
  return std::system(command.c_str()) == 0;
}

std::optional<Run> RunPlayer(const fs::path& home, const std::string& clip, double seconds) {
  // The player beside a config.sys of its own, with settings and pages in the run's folders.
  const fs::path program = home / "zelvik-player-round";
  // XDG_CONFIG_HOME points at the run's config folder, so the player reads the map.conf written
  // beside the copy.
  pid_t pid = SpawnQuietly({program.string(), "--player-round", clip},
                    {"ZELVIK_ANSWER_MESSAGE_BOXES=1", "XDG_CONFIG_HOME=" + (home / "config").string(),
                     "XDG_RUNTIME_DIR=" + (home / "run").string(), "GSETTINGS_BACKEND=memory"});
  if (pid == 0) return std::nullopt;
  // Sampling starts after the warm-up, so start-up cost is left out of the CPU figure.
  Wait(kWarmUpSeconds);
  Run run;
  run.cpuMsPerSecond = CpuMsPerSecond(pid, seconds);
  // VmHWM covers the whole life so far, warm-up included; kB / 1024 gives MiB.
  run.peakMib = PeakResidentKb(pid) / 1024.0;
  if (ClickPause()) {
    // One second between the click and the measurement keeps the switch to pause out of the paused
    // figure.
    Wait(1.0);
    run.pausedMsPerSecond = CpuMsPerSecond(pid, kPausedSeconds);
  }
  // Runs whether or not the pause worked, so every spawned player is reaped.
  StopProcess(pid);
  return run;
}

std::optional<Run> RunGstPlay(const std::string& clip, double seconds) {
  // The same measurement as RunPlayer, without the pause step.
  pid_t pid = SpawnQuietly({"gst-play-1.0", "--no-interactive", clip}, {});
  if (pid == 0) return std::nullopt;
  Wait(kWarmUpSeconds);
  Run run;
  run.cpuMsPerSecond = CpuMsPerSecond(pid, seconds);
  run.peakMib = PeakResidentKb(pid) / 1024.0;
  StopProcess(pid);
  return run;
}

}  // namespace

int RunPlayerRound(const char* clip) {
  platform::InstallBackend(std::make_unique<MaplessBackend>(platform::CreateDesktopBackend()));
  const int status = theApp.InitInstance(clip);
  platform::InstallBackend(nullptr);
  return status;
}

int RunVersusGstPlay(const VersusOptions& options) {
  // The pid keeps concurrent runs apart; removing first clears leftovers of an earlier run with
  // the same pid, since copy_file fails if its target exists.
  const fs::path home = fs::temp_directory_path() / ("zelvik-versus-" + std::to_string(::getpid()));
  fs::remove_all(home);
  for (const char* folder : {"config/zelvik-player", "run"}) fs::create_directories(home / folder);
  // The map service stays offline and keeps nothing.
  std::ofstream(home / "config" / "zelvik-player" / "map.conf") << "[map]\ntile-url=\ncache-size-mb=0\n";
  fs::copy_file(fs::canonical("/proc/self/exe"), home / "zelvik-player-round");

  std::printf("The player beside gst-play-1.0: %.0f s of 1x playback each, %d rounds, %d frames a second;\n"
              "CPU of the process per second of playback and its peak resident memory (VmHWM; medians).\n\n",
              options.seconds, options.rounds, options.fps);
  std::printf("%-18s  %14s  %14s  %6s  %12s  %12s  %8s  %14s\n", "clip", "player ms/s", "gst-play ms/s", "ratio",
              "player MiB", "gst-play MiB", "+MiB", "paused ms/s");
  int status = 0;
  for (const ClipKind& kind : kClips) {
    card::PlannedClip clip;
    // Warm-up, measurement and pause plus 4 s spare: with the defaults, 3 + 16 + 5 + 4 = 28 s, so
    // the clip does not end while still being measured.
    clip.seconds = static_cast<int>(kWarmUpSeconds + options.seconds + kPausedSeconds + 4);
    clip.hasDataFile = false;
    const std::string path = (home / ("clip_" + std::to_string(kind.width) + ".avi")).string();
    // A clip that cannot be encoded marks the status failed, and the loop moves on to the next
    // kind.
    if (std::string error = card::EncodeClip(path, clip, options.fps, kind.codec, kind.width, kind.height);
        !error.empty()) {
      std::printf("%-18s  cannot be made: %s\n", kind.name, error.c_str());
      status = 1;
      continue;
    }
    std::vector<double> playerCpu, gstCpu, playerMib, gstMib, paused;
    // The two programs take turns within each round, so slow drift on the machine touches both
    // alike.
    for (int round = 0; round < options.rounds; ++round) {
      // A run that fails to start just drops out; medians are taken over the runs that did start.
      if (auto run = RunPlayer(home, path, options.seconds)) {
        playerCpu.push_back(run->cpuMsPerSecond);
        playerMib.push_back(run->peakMib);
        if (run->pausedMsPerSecond) paused.push_back(*run->pausedMsPerSecond);
      }
      if (auto run = RunGstPlay(path, options.seconds)) {
        gstCpu.push_back(run->cpuMsPerSecond);
        gstMib.push_back(run->peakMib);
      }
    }
    // With no runs for either program there is nothing to compare, so the kind is reported and
    // skipped.
    if (playerCpu.empty() || gstCpu.empty()) {
      std::printf("%-18s  %s did not run\n", kind.name, playerCpu.empty() ? "the player" : "gst-play-1.0");
      status = 1;
      continue;
    }
    // Guards against a zero median: player 120 ms/s against 80 ms/s gives a ratio of 1.50.
    const double ratio = Median(gstCpu) > 0 ? Median(playerCpu) / Median(gstCpu) : 0;
    std::printf("%-18s  %14.1f  %14.1f  %6.2f  %12.1f  %12.1f  %+8.1f  %14s\n", kind.name, Median(playerCpu),
                Median(gstCpu), ratio, Median(playerMib), Median(gstMib), Median(playerMib) - Median(gstMib),
                paused.empty() ? "-" : std::to_string(Median(paused)).substr(0, 5).c_str());
    // Flushes after each clip kind, so rows appear while later kinds are still running.
    std::fflush(stdout);
  }
  fs::remove_all(home);
  // 1 if any clip kind could not be made or run.
  return status;
}

}  // namespace bench
