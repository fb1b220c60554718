// zelvik-make-card: lays out a dash camera's SD card with demo clips, so the
// player has something real to play on any machine.

#include <gst/gst.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "tools/card/card_writer.h"

namespace {

// Printed after every argument error and on --help; the limits it names are checked by
// card::CheckOptions, not here.
constexpr const char* kUsage =
    "usage: zelvik-make-card OUT_DIR [--clips N] [--fps F] [--seconds S] [--size WxH] [--jobs J] [--replace]\n"
    "  --clips N    clips on the card (default 8, at most 120)\n"
    "  --fps F      frames a second (default 15)\n"
    "  --seconds S  length of a clip; the parking clip lasts 2 x S (default 60, at most 60)\n"
    "  --size WxH   picture size of the clips (default 800x480, as the camera records)\n"
    "  --jobs J     clips encoded at once (default: the number of processors)\n"
    "  --replace    remove OUT_DIR/DCIM first if it exists\n";

// Accepts only a whole base-10 int with nothing after it: "12" passes, while "12x", "" and a
// number beyond int fail. On failure main exits, so whatever `value` was left holding is never
// used.
bool ParseCount(std::string_view text, int& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Returns 1 for failures once the arguments are accepted; argument errors return 2 instead.
int Fail(const std::string& message) {
  std::cerr << "zelvik-make-card: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  card::CardOptions options;
  // hardware_concurrency may report 0, so max keeps the default at one job or more.
  int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  bool replace = false;
  std::string outDir;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // The four numeric options share one parsing path through a pointer to the int they fill;
    // nullptr means `arg` is none of them.
    int* target = arg == "--clips" ? &options.clips
                  : arg == "--fps" ? &options.fps
                  : arg == "--seconds" ? &options.seconds
                  : arg == "--jobs" ? &jobs
                                    : nullptr;
    if (target) {
      // The value must be the next argument; ++i then skips it so it is not read as the output
      // folder.
      if (i + 1 >= argc || !ParseCount(argv[i + 1], *target)) {
        std::cerr << "zelvik-make-card: " << arg << " needs a whole number\n" << kUsage;
        return 2;
      }
      ++i;
    } else if (arg == "--size") {
      char end = 0;
      // The trailing %c catches extra text: "1280x720" converts 2 items and passes, "1280x720p"
      // converts 3 and "1280" only 1, and both are refused.
      if (i + 1 >= argc || std::sscanf(argv[i + 1], "%dx%d%c", &options.width, &options.height, &end) != 2) {
        std::cerr << "zelvik-make-card: --size needs a width and height such as 1280x720\n" << kUsage;
        return 2;
      }
      ++i;
    } else if (arg == "--replace") {
      replace = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg.starts_with("-") || !outDir.empty()) {
      std::cerr << "zelvik-make-card: unexpected argument " << arg << "\n" << kUsage;
      return 2;
    } else {
      outDir = arg;
    }
  }
  if (outDir.empty()) {
    std::cerr << kUsage;
    return 2;
  }
  if (const std::string problem = card::CheckOptions(options); !problem.empty()) {
    std::cerr << "zelvik-make-card: " << problem << "\n";
    return 2;
  }
  // `jobs` is not part of CardOptions, so CheckOptions cannot check it.
  if (jobs < 1) {
    std::cerr << "zelvik-make-card: --jobs must be at least 1\n";
    return 2;
  }

  // Never mix a new card with the clips of an old one.
  const std::filesystem::path dcim = std::filesystem::path(outDir) / "DCIM";
  std::error_code error;
  // If the existence check itself fails it reports false and the card is written over whatever is
  // there.
  if (std::filesystem::exists(dcim, error)) {
    if (!replace) return Fail(dcim.string() + " already exists; remove it or pass --replace");
    std::filesystem::remove_all(dcim, error);
    if (error) return Fail("cannot remove " + dcim.string() + ": " + error.message());
  }

  // GStreamer is set up only after every argument check has passed, and shut down after MakeCard
  // returns whether it succeeded or not.
  gst_init(&argc, &argv);
  const auto start = std::chrono::steady_clock::now();
  const std::string problem = card::MakeCard(outDir, options, jobs, std::cout);
  // Wall time of MakeCard alone, from the steady clock so clock changes cannot skew it.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  gst_deinit();
  if (!problem.empty()) return Fail(problem);
  std::printf("Made in %.1f s.\n", seconds);
  return 0;
}
