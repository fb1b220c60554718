#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The layout of the artwork blob that the generator writes and the program embeds.
// Every field is a 32-bit little-endian word, so the blob is read as an array of
// words: a header, one entry per bitmap, then the stored pixels of each bitmap:
// packed in runs, then deflated (zlib). The runs make the skins' large areas of
// one colour short; deflate takes their gradients and repeated patterns down to
// about a fifth, and with them the part of the program that is read to draw them.
namespace res {

constexpr std::uint32_t kBlobMagic = 0x5A415232;  // "ZAR2"

struct BlobHeader {
  std::uint32_t magic;
  std::uint32_t count;  // number of entries that follow
};

struct BlobEntry {
  std::int32_t id;
  std::int32_t width;
  std::int32_t height;
  std::uint32_t offset;         // in words from the start of the blob
  std::uint32_t length;         // in words, the stored bytes and their padding to a word
  std::uint32_t storedBytes;    // the deflated packed pixels
  std::uint32_t packedWords;    // the packed pixels once inflated
};

constexpr std::size_t kHeaderWords = sizeof(BlobHeader) / 4;
constexpr std::size_t kEntryWords = sizeof(BlobEntry) / 4;

// Pixels are packed in runs: a control word n with the top bit set is followed by one
// pixel repeated (n & 0x7FFFFFFF) times; otherwise n literal pixels follow.
std::vector<std::uint32_t> PackPixels(std::span<const std::uint32_t> pixels);

// Unpacks into `out`, which must be filled exactly. Returns false for packed data that
// is malformed, runs past its end, or gives more or fewer pixels than `out` holds.
bool UnpackPixels(std::span<const std::uint32_t> packed, std::span<std::uint32_t> out);
// The same into `height` rows of `width` pixels, row y starting at rows + y * stride:
// a part of a larger bitmap.
bool UnpackPixelRows(std::span<const std::uint32_t> packed, std::uint32_t* rows, std::size_t width,
                     std::size_t height, std::size_t stride);

// Deflates packed pixels for the blob (the bytes of the words, in the machine's order).
std::vector<std::uint8_t> DeflateWords(std::span<const std::uint32_t> words);

// Inflates into `out`, which must be filled exactly. Returns false for stored data
// that is malformed or gives more or fewer words than `out` holds.
bool InflateWords(std::span<const std::uint8_t> stored, std::span<std::uint32_t> out);

}  // namespace res
