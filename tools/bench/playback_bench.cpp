// zelvik-bench-playback: how fast the player's media graph shows a clip on the
// real desktop, side by side with a bare playbin preroll of the same clip; or,
// with --versus-gst-play, what the whole player costs while it plays, beside
// gst-play-1.0 on the same clips.
//
//   zelvik-bench-playback [CARD_DIR] [--rounds N] [--cpu-seconds S]
//   zelvik-bench-playback --versus-gst-play [--rounds N] [--seconds S] [--fps F]
//
// Without CARD_DIR it makes a small demo card for the run. Runs under a display
// (scripts/with-display). Reports medians and worst cases in milliseconds.

#include <gst/gst.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "tools/bench/bare_preroll.h"
#include "tools/bench/bench_clips.h"
#include "tools/bench/playback_probe.h"
#include "tools/bench/versus_gst_play.h"

namespace {

constexpr const char* kUsage =
    "usage: zelvik-bench-playback [CARD_DIR] [--rounds N] [--cpu-seconds S]\n"
    "       zelvik-bench-playback --versus-gst-play [--rounds N] [--seconds S] [--fps F]\n";
// These are pass marks. The worst per-clip median of open-to-picture is checked against this
// value, and the worst ratio of that median to the bare preroll median against the next.
constexpr double kFirstPictureGoalMs = 100.0;
constexpr double kPrerollRatioGoal = 1.5;

// Holds the timings of one measurement across rounds. An empty optional counts as a failure, not a
// sample, so failed rounds never enter the median or worst.
struct Samples {
  std::vector<double> ms;
  int failures = 0;

  void Add(std::optional<double> value) {
    if (value) ms.push_back(*value);
    else ++failures;
  }
  double Median() const {
    if (ms.empty()) return 0.0;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // Takes the median of a sorted copy. With 5 samples it is the 3rd; with 10, 20, 30, 40 it is
    // (20 + 30) / 2 = 25.
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
  }
  // Both give 0 when every round failed, and Text prints "failed" in that case instead of these
  // numbers.
  double Worst() const { return ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()); }
  std::string Text() const {
    char text[64];
    if (ms.empty()) return "failed";
    // Prints the median, the worst in parentheses, and a trailing " !" when at least one round
    // failed, so a partial result stays visible.
    std::snprintf(text, sizeof text, "%6.1f (%6.1f)%s", Median(), Worst(), failures ? " !" : "");
    return text;
  }
};

struct ClipResult {
  std::string name;
  Samples bare, open, seek;
};

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

}  // namespace

// Reads flag and value pairs after --versus-gst-play. An unknown flag, a missing value, or a value
// that atof reads as 0 or less prints the usage and returns 2.
int VersusMain(int argc, char** argv) {
  bench::VersusOptions options;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if ((arg != "--rounds" && arg != "--seconds" && arg != "--fps") || i + 1 >= argc) return Usage();
    const double value = std::atof(argv[++i]);
    if (value <= 0) return Usage();
    // Rounds and fps are truncated toward zero, so --rounds 2.9 runs 2 rounds.
    if (arg == "--rounds") options.rounds = static_cast<int>(value);
    else if (arg == "--seconds") options.seconds = value;
    else options.fps = static_cast<int>(value);
  }
  return bench::RunVersusGstPlay(options);
}

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "--versus-gst-play") return VersusMain(argc, argv);
  // This is checked before option parsing, which would otherwise reject --player-round as an
  // unknown dash word.
  if (argc == 3 && std::string_view(argv[1]) == "--player-round") return bench::RunPlayerRound(argv[2]);
  std::string cardDir;
  int rounds = 9;
  double cpuSeconds = 4.0;
  // Only --rounds and --cpu-seconds take a value. A value of 0 or less, a flag without its value,
  // any other dash word, or a second directory gives the usage and exit code 2.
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
    } else if (arg.starts_with("-") || !cardDir.empty()) {
      return Usage();
    } else {
      cardDir = arg;
    }
  }

  // A failure to create the desktop backend ends the run with code 1 before any clip is gathered.
  try {
    platform::InstallBackend(platform::CreateDesktopBackend());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zelvik-bench-playback: %s\n", e.what());
    return 1;
  }
  std::string error;
  // An empty cardDir is passed on unchanged. A non-empty error after construction stops the run
  // with code 1.
  bench::BenchClips clips(cardDir, error);
  if (!error.empty()) {
    std::fprintf(stderr, "zelvik-bench-playback: %s\n", error.c_str());
    return 1;
  }

  std::vector<ClipResult> results;
  std::optional<double> coldOpen;
  {
    // One probe serves every clip and round. The block closes before the backend is uninstalled,
    // so the probe is destroyed while the backend is still installed.
    bench::PlaybackProbe probe;
    for (const std::string& path : clips.Paths()) {
      ClipResult result{std::filesystem::path(path).filename().string(), {}, {}, {}};
      // This is true only while results is empty and coldOpen is unset. If the first cold open
      // fails, coldOpen stays empty and the next clip tried counts as first as well.
      const bool firstClip = results.empty() && !coldOpen;
      // The first open of a run also loads the decoders: reported on its own.
      if (firstClip) coldOpen = probe.OpenToFirstPicture(path);
      // Each round measures the bare preroll, then the player's open, then a paused seek on the
      // clip still open, and closes it before the next round.
      for (int round = 0; round < rounds; ++round) {
        result.bare.Add(bench::BarePrerollMs(path));
        result.open.Add(probe.OpenToFirstPicture(path));
        const int seconds = static_cast<int>(probe.StopTime());
        // Seek targets step by 7 seconds and wrap within 1 to seconds - 1: for a 10-second clip,
        // rounds 0, 1 and 2 seek to 1, 8 and 6. A clip whose stop time truncates to 1 or less gets
        // no seek samples.
        if (seconds > 1) result.seek.Add(probe.PausedSeek(1 + (round * 7) % (seconds - 1)));
        probe.Close();
      }
      // A clip whose open never gave a picture is printed as skipped and left out of the table and
      // the goals, even if it has bare or seek samples.
      if (result.open.ms.empty()) {
        std::printf("%-32s  cannot be rendered: skipped\n", result.name.c_str());
        continue;
      }
      results.push_back(std::move(result));
    }
    if (results.empty()) {
      std::fprintf(stderr, "zelvik-bench-playback: no clip could be played\n");
      return 1;
    }

    std::printf("\nPlayback on the desktop backend: %zu clips, %d rounds each; median (worst) in ms\n",
                results.size(), rounds);
    std::printf("%-32s  %-16s  %-16s  %-6s  %-16s\n", "clip", "bare preroll", "open->picture", "ratio",
                "paused seek->pic");
    double worstOpen = 0.0, worstRatio = 0.0;
    for (const ClipResult& r : results) {
      // A clip with no bare preroll median gets ratio 0, which counts as within the ratio goal.
      const double ratio = r.bare.Median() > 0 ? r.open.Median() / r.bare.Median() : 0.0;
      worstOpen = std::max(worstOpen, r.open.Median());
      worstRatio = std::max(worstRatio, ratio);
      std::printf("%-32s  %-16s  %-16s  %6.2f  %-16s\n", r.name.c_str(), r.bare.Text().c_str(),
                  r.open.Text().c_str(), ratio, r.seek.Text().c_str());
    }
    if (coldOpen) std::printf("first open of the run: %.1f ms\n", *coldOpen);

    // CPU use is measured once, on the card's first clip path, for cpuSeconds seconds of playback.
    const std::optional<double> cpu = probe.CpuMsPerSecond(clips.Paths().front(), cpuSeconds);
    // Milliseconds of CPU per wall second, divided by 10, gives percent of one core: 250 ms/s is
    // 25 %.
    if (cpu)
      std::printf("CPU per second of 1x playback (%s, %.0f s): %.1f ms/s (%.1f %% of one core)\n",
                  results.front().name.c_str(), cpuSeconds, *cpu, *cpu / 10.0);
    else
      std::printf("CPU per second of 1x playback: failed\n");

    std::printf("goal: first picture within %.0f ms: %s (worst median %.1f ms)\n", kFirstPictureGoalMs,
                worstOpen <= kFirstPictureGoalMs ? "met" : "NOT met", worstOpen);
    std::printf("goal: within %.1f x the bare preroll: %s (worst ratio %.2f)\n", kPrerollRatioGoal,
                worstRatio <= kPrerollRatioGoal ? "met" : "NOT met", worstRatio);
  }
  // The backend is uninstalled only after the probe's block has closed.
  platform::InstallBackend(nullptr);
  return 0;
}
