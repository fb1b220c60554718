/*
 * Reads the clip-kind table. At most a header plus 3000 words of the file are read into memory,
 * and each little-endian word after the header gives its top two bits as one clip's kind.
 */
#include "recordings/recording_kinds.h"

#include <algorithm>
#include <vector>

#include "platform/regular_file.h"

namespace {
constexpr std::size_t kHeaderBytes = 12;
}

void ReadRecordingKindsFile(const std::string& path, std::span<std::uint8_t, kRecordingKindEntries> kinds) {
  // Words past the 3000th are never used, so the read stops there.
  std::vector<std::uint8_t> bytes(kHeaderBytes + 2 * kRecordingKindEntries);
  std::size_t size = 0;
  if (platform::UniqueFile file = platform::OpenRegularFileForReading(path))
    size = std::fread(bytes.data(), 1, bytes.size(), file.get());
  ReadRecordingKinds(std::span(bytes).first(size), kinds);
}

void ReadRecordingKinds(std::span<const std::uint8_t> bytes, std::span<std::uint8_t, kRecordingKindEntries> kinds) {
  std::fill(kinds.begin(), kinds.end(), std::uint8_t{0});
  if (bytes.size() <= kHeaderBytes) return;

  // An odd trailing byte is no whole word and is ignored: 17 bytes after the 12-byte header give
  // (17 - 12) / 2 = 2 entries.
  const std::size_t count = std::min((bytes.size() - kHeaderBytes) / 2, kRecordingKindEntries);
  for (std::size_t k = 0; k < count; ++k) {
    const unsigned word = bytes[kHeaderBytes + 2 * k] | (bytes[kHeaderBytes + 2 * k + 1] << 8);
    kinds[k] = static_cast<std::uint8_t>(word >> 14);
  }
}
