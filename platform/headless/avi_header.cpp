#include "platform/headless/avi_header.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <fstream>

#include "platform/regular_file.h"

namespace platform::headless {

namespace {

std::uint32_t Le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

bool IsChunkId(const unsigned char* id) {
  for (int i = 0; i < 4; ++i)
    if (id[i] < 0x20 || id[i] > 0x7E) return false;
  return true;
}

// The whole pictures in the file's `movi` list ("##dc" and "##db" chunks), up to
// where the file ends or its chunks turn to noise; none when the file has no
// such list at all (a bare header).
std::optional<std::uint32_t> PicturesInFile(std::FILE* in, long fileSize) {
  unsigned char chunk[12];
  long at = 12;  // past "RIFF" size "AVI "
  // Each step moves on by at least a chunk header: bounded by the file's size.
  while (at + 12 <= fileSize) {
    if (std::fseek(in, at, SEEK_SET) != 0 || std::fread(chunk, 1, 12, in) != 12) return std::nullopt;
    const long size = static_cast<long>(Le32(chunk + 4));
    if (std::memcmp(chunk, "LIST", 4) == 0 && std::memcmp(chunk + 8, "movi", 4) == 0) break;
    if (!IsChunkId(chunk)) return std::nullopt;
    at += 8 + size + (size & 1);
  }
  if (at + 12 > fileSize) return std::nullopt;
  std::uint32_t pictures = 0;
  for (long inner = at + 12; inner + 8 <= fileSize;) {
    if (std::fseek(in, inner, SEEK_SET) != 0 || std::fread(chunk, 1, 8, in) != 8 || !IsChunkId(chunk)) break;
    const long size = static_cast<long>(Le32(chunk + 4));
    if (inner + 8 + size > fileSize) break;  // cut off inside this chunk
    if (chunk[2] == 'd' && (chunk[3] == 'c' || chunk[3] == 'b')) ++pictures;
    inner += 8 + size + (size & 1);
  }
  return pictures;
}

}  // namespace

std::optional<AviFacts> ReadAviFacts(const std::string& path) {
  // Only a regular file can be a clip: a FIFO under a clip's name would keep the open waiting.
  UniqueFile in = OpenRegularFileForReading(path);
  if (!in) return std::nullopt;
  // RIFF size "AVI " LIST size "hdrl" "avih" size, then the main header.
  std::array<unsigned char, 12 + 12 + 8 + 56> head{};
  if (std::fread(head.data(), 1, head.size(), in.get()) != head.size()) return std::nullopt;
  const unsigned char* p = head.data();
  if (std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "AVI ", 4) != 0) return std::nullopt;
  if (std::memcmp(p + 12, "LIST", 4) != 0 || std::memcmp(p + 20, "hdrl", 4) != 0) return std::nullopt;
  if (std::memcmp(p + 24, "avih", 4) != 0 || Le32(p + 28) < 56) return std::nullopt;
  const unsigned char* avih = p + 32;
  std::uint32_t microsecondsPerFrame = Le32(avih);
  std::uint32_t frames = Le32(avih + 16);
  AviFacts facts;
  facts.seconds = static_cast<double>(frames) * microsecondsPerFrame / 1e6;
  facts.width = static_cast<int>(Le32(avih + 32));
  facts.height = static_cast<int>(Le32(avih + 36));
  if (facts.width <= 0 || facts.height <= 0 || frames == 0) return std::nullopt;
  // A clip cut short (the camera lost power) or damaged towards its end plays
  // the pictures it holds; one without any cannot be played.
  if (std::fseek(in.get(), 0, SEEK_END) != 0) return std::nullopt;
  const long fileSize = std::ftell(in.get());
  if (std::optional<std::uint32_t> held = PicturesInFile(in.get(), fileSize)) {
    if (*held == 0) return std::nullopt;
    if (*held < frames) facts.seconds = static_cast<double>(*held) * microsecondsPerFrame / 1e6;
  }
  return facts;
}

bool WriteAviHeaderFile(const std::string& path, const AviFacts& facts) {
  std::ofstream out(path, std::ios::binary);
  auto put32 = [&out](std::uint32_t v) {
    const char bytes[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
    out.write(bytes, 4);
  };
  constexpr std::uint32_t kFramePeriodUs = 100000;
  auto frames = static_cast<std::uint32_t>(facts.seconds * 10.0 + 0.5);
  out.write("RIFF", 4);
  put32(4 + 12 + 8 + 56);
  out.write("AVI LIST", 8);
  put32(4 + 8 + 56);
  out.write("hdrlavih", 8);
  put32(56);
  const std::uint32_t header[14] = {kFramePeriodUs, 0, 0, 0, frames, 0, 2, 0,
                                    static_cast<std::uint32_t>(facts.width), static_cast<std::uint32_t>(facts.height),
                                    0, 0, 0, 0};
  for (std::uint32_t v : header) put32(v);
  return static_cast<bool>(out);
}

}  // namespace platform::headless
