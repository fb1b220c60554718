// A clip's data file, any bytes, run through every export format: GPX and KML
// parse as XML, GeoJSON as JSON, CSV has its 17 fields in every row, the
// numbers are plain decimals, and no export or message holds a byte the
// writers did not mean. The first byte chooses the clip's name (plain, or with
// markup in it) and whether the time zone is known.
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/export_checks.h"
#include "trips/export_format.h"
#include "trips/telemetry_reader.h"
#include "trips/trip.h"

namespace {

void CheckKmlCoordinates(std::string_view kml) {
  constexpr std::string_view kOpen = "<coordinates>", kClose = "</coordinates>";
  for (std::size_t at = kml.find(kOpen); at != std::string_view::npos; at = kml.find(kOpen, at + 1)) {
    const std::size_t start = at + kOpen.size();
    const std::size_t end = kml.find(kClose, start);
    FUZZ_CHECK(end != std::string_view::npos);
    std::string_view list = kml.substr(start, end - start);
    while (!list.empty()) {
      const std::size_t cut = list.find_first_of(", ");
      FUZZ_CHECK(export_checks::IsPlainNumber(list.substr(0, cut)));
      list.remove_prefix(cut == std::string_view::npos ? list.size() : cut + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  ClipTelemetry clip;
  clip.clipName = options & 1 ? "EVT<&\"'>_0002_20261210_083100.avi" : "NOR_0001_20261210_083000.avi";
  clip.start = ClipStartFromName(clip.clipName);
  static char nothing = 0;
  std::FILE* stream = size > 1 ? fmemopen(const_cast<std::uint8_t*>(data + 1), size - 1, "r")
                               : fmemopen(&nothing, 1, "r");
  FUZZ_CHECK(stream != nullptr);
  ReadProblems problems;
  ReadTelemetryFrom(stream, "dat_0001_20261210_083000.dat", clip, problems);
  std::fclose(stream);
  for (const std::string& message : problems.Messages()) FUZZ_CHECK(export_checks::IsCleanText(message));

  const Trip trip{clip.clipName, {clip}, options & 2 ? std::optional<int>(540) : std::nullopt};
  const std::string gpx = TripText(trip, TripFormat::Gpx);
  export_checks::CheckXml(gpx);
  export_checks::CheckNumbersBetween(gpx, "lat=\"", "\"");
  export_checks::CheckNumbersBetween(gpx, "lon=\"", "\"");
  export_checks::CheckNumbersBetween(gpx, "<zelvik:speed>", "<");
  export_checks::CheckNumbersBetween(gpx, "<zelvik:course>", "<");
  const std::string kml = TripText(trip, TripFormat::Kml);
  export_checks::CheckXml(kml);
  CheckKmlCoordinates(kml);
  export_checks::CheckJson(TripText(trip, TripFormat::GeoJson));
  export_checks::CheckCsv(TripText(trip, TripFormat::Csv), 19);
  return 0;
}
