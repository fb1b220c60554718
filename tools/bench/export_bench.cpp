// zelvik-bench-export: exporting a folder of 100 one-minute clips (their data
// files as the camera writes them), in each format, as the export command does
// it: read the trip, write the text, write the file.

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "device/card_time_zone.h"
#include "platform/whole_file.h"
#include "trips/export_format.h"
#include "trips/trip.h"

namespace {

namespace fs = std::filesystem;

// 100 clips of 60 seconds each give 6,000 GPS lines and 12,000 G-sensor lines.
constexpr int kClips = 100;
constexpr int kClipSeconds = 60;

// A folder of clips with their data files, made once.
const fs::path& Folder() {
  // The static lambda builds the folder on the first call only, and every format's run shares it.
  // The pid in the path keeps parallel runs apart.
  static const fs::path folder = [] {
    const fs::path root = fs::temp_directory_path() / ("zelvik-bench-export-" + std::to_string(::getpid()));
    fs::create_directories(root / "DCIM" / "00000");
    for (int clip = 0; clip < kClips; ++clip) {
      // Clips start back to back from 08:00:00. Clip 61 starts at 28800 + 3660 = 32460 s, which is
      // 09:01:00.
      const int start = 8 * 3600 + clip * kClipSeconds;
      char stem[64];
      std::snprintf(stem, sizeof stem, "_%04d_20261210_%02d%02d%02d", clip + 1, start / 3600, start / 60 % 60, start % 60);
      std::ofstream(root / "DCIM" / "00000" / ("NOR" + std::string(stem) + ".avi"));
      std::ofstream data(root / "DCIM" / "00000" / ("dat" + std::string(stem) + ".dat"), std::ios::binary);
      data << "DeviceInfo,ZELVIK-DC1,FW 1.02\r\n";
      for (int s = 0; s < kClipSeconds; ++s) {
        const int t = start + s;
        char line[160];
        // Every twentieth second (s % 20 == 19) has status V. The latitude keeps growing across
        // all clips, while the longitude restarts with each clip.
        std::snprintf(line, sizeof line, "GPS,%02d%02d%02d,101226,%c,%.6f,N,%.6f,E,%d,%d\r\n", t / 3600, t / 60 % 60,
                      t % 60, s % 20 == 19 ? 'V' : 'A', 37.39 + 0.0001 * (clip * kClipSeconds + s), 126.95 + 0.00007 * s,
                      40 + s % 30, (s * 6) % 360);
        data << line;
        // Two G-sensor lines per second, with a field of 0 and then 1.
        for (int half = 0; half < 2; ++half) {
          std::snprintf(line, sizeof line, "GsensorData,%02d%02d%02d,%d,%.3f,%.3f,%.3f\r\n", t / 3600, t / 60 % 60,
                        t % 60, half, 0.01 * (s % 7), 0.02 * (s % 5), 1.0 - 0.003 * half);
          data << line;
        }
      }
    }
    // This returns the clip folder; the root is two levels up, where the export is written and
    // which main removes.
    return root / "DCIM" / "00000";
  }();
  return folder;
}

void ExportFolder(benchmark::State& state) {
  // range(0) carries the TripFormat value passed through Arg below.
  const auto format = static_cast<TripFormat>(state.range(0));
  const std::string output = (Folder().parent_path().parent_path() / "export").string();
  std::size_t bytes = 0;
  // Each iteration repeats the whole export (read, time zone, text, write) and overwrites the same
  // output file.
  for (auto _ : state) {
    ReadProblems problems;
    std::string error;
    std::optional<Trip> trip = ReadTrip(Folder().string(), problems, error);
    // A partial read is treated as a failure, so a timing is never reported for fewer than 100
    // clips.
    if (!trip || trip->clips.size() != kClips) {
      state.SkipWithError(("the folder did not read: " + error).c_str());
      break;
    }
    trip->utcOffsetMinutes = UtcOffsetOfCardHolding(Folder().string());
    const std::string text = TripText(*trip, format);
    bytes = text.size();
    if (!platform::WriteWholeFile(output, text).empty()) {
      state.SkipWithError("cannot write the export");
      break;
    }
  }
  // The byte count comes from the last iteration; it is the same in every iteration for a given
  // format.
  state.counters["output_bytes"] = static_cast<double>(bytes);
}

BENCHMARK(ExportFolder)
    ->ArgName("format")
    ->Arg(static_cast<int>(TripFormat::Gpx))
    ->Arg(static_cast<int>(TripFormat::Kml))
    ->Arg(static_cast<int>(TripFormat::Csv))
    ->Arg(static_cast<int>(TripFormat::GeoJson))
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // Folder() creates the folder if no benchmark ran, so there is always a path to remove.
  fs::remove_all(Folder().parent_path().parent_path());
  return 0;
}
