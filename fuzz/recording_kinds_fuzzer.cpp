// recinfo.bin: any bytes, as read from the card.
#include <array>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "recordings/recording_kinds.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::array<std::uint8_t, kRecordingKindEntries> kinds;
  kinds.fill(0xFF);  // the reader must clear what it does not fill
  ReadRecordingKinds({data, size}, kinds);
  const std::size_t words = size > 12 ? (size - 12) / 2 : 0;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    FUZZ_CHECK(kinds[k] <= 3);
    if (k >= words) FUZZ_CHECK(kinds[k] == 0);
  }
  return 0;
}
