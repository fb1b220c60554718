// zelvik-bench-evidence: an evidence package of a 60-second window across two
// one-minute 800 x 480 MJPEG clips, as the evidence command makes it, beside
// the time cp takes to copy those two clips; and the report's PDF alone, its
// route on a street map drawn from tiles. Its goals: the package within twice
// the copy plus the PDF, the PDF within a second.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "evidence/evidence_package.h"
#include "evidence/evidence_report.h"
#include "evidence/report_map.h"
#include "platform/clip_excerpt.h"
#include "platform/clip_pictures.h"
#include "platform/raster/pdf_document.h"
#include "tools/card/card_plan.h"
#include "tools/card/card_writer.h"

namespace {

namespace fs = std::filesystem;
constexpr int kRounds = 5;

// Tiles with as much detail as a street map's: every pixel its own shade.
class PatternTiles final : public platform::MapTileSource {
 public:
  std::vector<std::optional<platform::Bitmap>> Tiles(const std::vector<platform::MapTileName>& tiles) override {
    std::vector<std::optional<platform::Bitmap>> pictures;
    for (const platform::MapTileName& tile : tiles) {
      platform::Bitmap picture(256, 256);
      for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
          // Unsigned: the products wrap by design.
          const unsigned h = (unsigned(x) * 73856093u) ^ (unsigned(y) * 19349663u) ^ (unsigned(tile.x) * 83492791u);
          picture.SetPixel(x, y, platform::Rgb(200 + h % 40, 200 + (h >> 8) % 40, 190 + (h >> 16) % 50));
        }
      pictures.push_back(std::move(picture));
    }
    return pictures;
  }
  std::string Attribution() const override { return "bench"; }
};

double MedianSeconds(const std::function<void()>& run) {
  std::vector<double> times;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    run();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void Print(const char* what, double seconds, const std::string& goal, bool met) {
  std::printf("%-44s %8.3f s   goal %-22s %s\n", what, seconds, goal.c_str(), met ? "met" : "not met");
}

}  // namespace

int main() {
  const fs::path root = fs::temp_directory_path() / ("zelvik-bench-evidence-" + std::to_string(::getpid()));
  fs::remove_all(root);
  std::ostringstream report;
  const card::CardOptions options{2, 15, 60};  // NOR and EVT, one minute each, back to back
  if (const std::string error = card::MakeCard((root / "card").string(), options, 2, report); !error.empty()) {
    std::cerr << error << "\n";
    return 1;
  }
  const std::vector<card::PlannedClip> clips = card::PlanCard(options);
  const std::string dcim = (root / "card" / "DCIM").string();
  const std::string first = clips[0].ClipPath(dcim), second = clips[1].ClipPath(dcim);

  const double copy = MedianSeconds([&] {
    fs::remove_all(root / "copy");
    fs::create_directories(root / "copy");
    const std::string command = "cp '" + first + "' '" + second + "' '" + (root / "copy").string() + "'";
    if (std::system(command.c_str()) != 0) std::cerr << "cp failed\n";
  });

  const auto pictures = platform::CreateClipPictureReader();
  const auto excerpts = platform::CreateClipExcerptWriter();
  std::string failure;
  // Seconds spent in each step of the package, summed over the rounds, in the
  // order the steps first come.
  std::vector<std::pair<std::string, double>> steps;
  std::size_t running = 0;
  auto stepStart = std::chrono::steady_clock::now();
  const EvidenceProgress progress = [&](double, const std::string& step) {
    const auto now = std::chrono::steady_clock::now();
    if (running < steps.size()) steps[running].second += std::chrono::duration<double>(now - stepStart).count();
    stepStart = now;
    const auto found = std::find_if(steps.begin(), steps.end(), [&](const auto& s) { return s.first == step; });
    running = static_cast<std::size_t>(found - steps.begin());
    if (found == steps.end()) steps.emplace_back(step, 0.0);
  };
  const double package = MedianSeconds([&] {
    fs::remove_all(root / "package");
    EvidenceRequest request;  // 15 s to 75 s: 45 s of one, 15 of the next
    request.clipPath = first;
    request.atSeconds = 45;
    request.folder = (root / "package").string();
    const EvidenceOutcome outcome = MakeEvidencePackage(request, *pictures, *excerpts, progress);
    if (!outcome.error.empty()) failure = outcome.error;
  });
  if (!failure.empty()) {
    std::cerr << failure << "\n";
    return 1;
  }

  ReportFacts facts;
  facts.clipName = clips[0].clipName;
  facts.atSeconds = 45;
  facts.frame = platform::Bitmap(card::kFrameWidth, card::kFrameHeight);
  facts.firstSecond = 15;
  facts.lastSecond = 74;
  for (int half = 30; half < 150; ++half) facts.gsensorSlice.push_back({half, 0, "", "", 0.1, -0.2, 1.0, {}});
  for (int s = 15; s < 75; ++s) {
    facts.speeds.push_back({double(s), 40.0 + s % 20});
    facts.route.push_back({37.39 + 0.0001 * s, 126.95 + 0.00007 * s});
  }
  // The route on a street map, drawn from tiles as the package draws it.
  PatternTiles tiles;
  const ReportRect place = ReportRoutePlace();
  for (int file = 0; file < 10; ++file) facts.fileSums.emplace_back("file" + std::to_string(file), std::string(64, 'a'));
  const double pdf = MedianSeconds([&] {
    std::string error;
    facts.routeMap = DrawRouteMap(tiles, ViewOfRoute(facts.route, place.width, place.height, kRouteInset),
                                  place.width, place.height);
    platform::raster::PagesPdf(kReportWidth, kReportHeight, kReportPages, {"bench", "bench"},
                               [&](platform::raster::DocumentPage& page, int index) {
                                 DrawEvidenceReport(page, facts, index);
                               },
                               error);
  });

  std::printf("Evidence of a 60-s window across two 800 x 480 MJPEG clips (median of %d)\n", kRounds);
  std::printf("%-44s %8.3f s\n", "cp of the two clips", copy);
  Print("the whole package", package, "<= 2 x cp + PDF = " + std::to_string(2 * copy + pdf).substr(0, 5) + " s",
        package <= 2 * copy + pdf);
  Print("the report's PDF", pdf, "<= 1 s", pdf <= 1.0);
  std::printf("where the package's time goes (mean of %d rounds):\n", kRounds);
  for (const auto& [step, seconds] : steps)
    if (step != "done") std::printf("  %-42s %8.3f s\n", step.c_str(), seconds / kRounds);
  fs::remove_all(root);
  return 0;
}
