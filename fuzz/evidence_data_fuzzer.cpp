// The data path of an evidence package, on any data file: the telemetry around
// a moment as CSV, the track as GPX, the report's page and the manifest. The
// exports parse and hold only what their writers mean; the report draws a
// bounded number of things, every one on the page, every text clean; the
// manifest reads back as JSON with its seal. The first two bytes give the
// moment (in tenths of a second).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "evidence/evidence_manifest.h"
#include "evidence/evidence_report.h"
#include "fuzz/export_checks.h"
#include "trips/csv_writer.h"
#include "trips/gpx_writer.h"
#include "trips/telemetry_reader.h"
#include "trips/trip.h"

namespace {

using platform::raster::DocumentPage;

// A page that checks each thing drawn on it.
class CheckedPage : public DocumentPage {
 public:
  void Text(double x, double y, std::string_view text, const TextStyle&) override {
    Drawn();
    OnPage(x, y);
    FUZZ_CHECK(export_checks::IsCleanText(text) && text.find_first_of("\r\n\t") == std::string_view::npos);
    FUZZ_CHECK(text.size() < 200);
  }
  double TextWidth(std::string_view text, const TextStyle& style) override {
    return static_cast<double>(text.size()) * style.points * 0.6;
  }
  void FillRect(double x, double y, double, double, platform::Colour) override {
    Drawn();
    OnPage(x, y);
  }
  void StrokeRect(double x, double y, double, double, platform::Colour, double) override {
    Drawn();
    OnPage(x, y);
  }
  void Polyline(const std::vector<Point>& points, platform::Colour, double) override {
    Drawn();
    FUZZ_CHECK(points.size() <= 2 * 2 * 21 + 2);
    for (const Point& point : points) OnPage(point.x, point.y);
  }
  void Picture(double x, double y, double, double, const platform::Bitmap&) override {
    Drawn();
    OnPage(x, y);
  }

 private:
  void Drawn() { FUZZ_CHECK(++things_ < 200); }
  static void OnPage(double x, double y) {
    FUZZ_CHECK(std::isfinite(x) && std::isfinite(y));
    FUZZ_CHECK(x >= -1 && x <= kReportWidth + 1 && y >= -1 && y <= kReportHeight + 1);
  }
  int things_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const double atSeconds = (data[0] | data[1] << 8) / 10.0;
  ClipTelemetry clip;
  clip.clipName = "NOR_0001_20261210_083000.avi";
  clip.start = ClipStartFromName(clip.clipName);
  static char nothing = 0;
  std::FILE* stream = size > 2 ? fmemopen(const_cast<std::uint8_t*>(data + 2), size - 2, "r")
                               : fmemopen(&nothing, 1, "r");
  FUZZ_CHECK(stream != nullptr);
  ReadProblems problems;
  ReadTelemetryFrom(stream, "dat_0001_20261210_083000.dat", clip, problems);
  std::fclose(stream);
  const Trip trip{clip.clipName, {clip}, 540};

  const int second = static_cast<int>(std::floor(atSeconds));
  ReportFacts facts;
  facts.clipName = clip.clipName;
  facts.atSeconds = atSeconds;
  facts.cameraTime = "2026-12-10T08:30:00+09:00";
  facts.timeZoneNote = "UTC+09:00";
  for (const GpsLine& line : clip.gps)
    if (line.second == second) facts.gps = line;
  for (const GSensorLine& line : clip.gsensor)
    if (line.halfSecond == static_cast<int>(std::floor(atSeconds * 2))) facts.gsensor = line;
  facts.firstSecond = std::max(0, second - 10);
  facts.lastSecond = second + 10;
  const Trip slice = ClipSlice(trip, trip.clips.front(), facts.firstSecond, facts.lastSecond);
  facts.gsensorSlice = slice.clips.front().gsensor;
  facts.clipSha256 = std::string(64, 'a');
  facts.madeUtc = "2026-12-13T10:00:00Z";
  facts.playerVersion = "2.0.0";

  export_checks::CheckCsv(CsvText(slice), 19);
  export_checks::CheckXml(GpxText(trip));
  for (int index = 0; index < kReportPages; ++index) {
    CheckedPage page;
    DrawEvidenceReport(page, facts, index);
  }

  const Manifest manifest{facts.playerVersion, facts.madeUtc, clip.clipName, atSeconds, facts.cameraTime,
                          facts.timeZoneNote, {{clip.clipName, "clip", 12, std::string(64, '0'), "/card/x.avi"}}};
  const std::string text = ManifestText(manifest);
  export_checks::CheckJson(text);
  FUZZ_CHECK(ManifestSealHolds(text));
  std::string error;
  const std::optional<Manifest> read = ReadManifest(text, error);
  FUZZ_CHECK(read && read->atSeconds == atSeconds);
  return 0;
}
