// A clip's data file: any bytes, read through the same stream reader as a file
// on the card (fmemopen in place of the file).
#include <cstdint>
#include <cstdio>

#include "fuzz/fuzz_check.h"
#include "recordings/recording_data.h"

namespace {

bool Terminated(const char16_t (&text)[kPositionTextUnits]) { return text[kPositionTextUnits - 1] == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::uint8_t nothing = 0;
  std::FILE* stream = fmemopen(size > 0 ? const_cast<std::uint8_t*>(data) : &nothing, size, "r");
  FUZZ_CHECK(stream != nullptr);
  RecordingTrack = {};
  LoadRecordingDataFrom(stream);
  std::fclose(stream);

  const RecordingTables& track = RecordingTrack;
  FUZZ_CHECK(track.loaded == 1);
  FUZZ_CHECK(track.gpsCount >= 0 && track.gpsCount <= kGpsCapacity);
  FUZZ_CHECK(track.gsensorCount >= 0 && track.gsensorCount <= kGSensorCapacity);
  // The map and the panel take the texts as zero-terminated.
  for (int second = -1; second <= kGpsCapacity; ++second) {
    const GpsSample& sample = GpsSampleAt(second);
    FUZZ_CHECK(Terminated(sample.latitudeText) && Terminated(sample.longitudeText));
  }
  return 0;
}
