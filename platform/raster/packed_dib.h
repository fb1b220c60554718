#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/raster/bitmap.h"

// Packed device-independent bitmaps: an information header (its first field its
// own size, 40 bytes or more), a colour table of 2^bits entries of 4 bytes for
// 1, 4 and 8 bits a pixel (none otherwise), then the rows of pixels, each padded
// to 4 bytes, bottom row first when the height is positive. A BMP file is the
// same behind a 14-byte file header.
namespace platform::raster {

struct PackedDibLayout {
  int width = 0;
  int height = 0;  // negative: rows stored top-down
  int bitCount = 0;
  std::uint32_t compression = 0;
  std::size_t headerBytes = 0;
  std::size_t colourTableEntries = 0;
  std::size_t pixelOffset = 0;  // header and colour table
  std::size_t imageBytes = 0;   // the header's image size; at least the rows' when uncompressed
  std::size_t rowBytes = 0;
};

// The bitmap as a packed DIB: a 40-byte header (positive height, one plane,
// 32 bits, uncompressed, image size width x height x 4), then the rows bottom-up,
// each pixel blue, green, red, unused. Empty for an empty bitmap.
std::vector<std::uint8_t> PackedDib(const Bitmap& picture);

// The header's facts, or none when `dib` is too short for its header and colour
// table or the header makes no sense.
std::optional<PackedDibLayout> ReadPackedDibLayout(std::span<const std::uint8_t> dib);

// The picture of an uncompressed 24- or 32-bit packed DIB; an empty bitmap for
// any other kind, or when the rows are not all there.
Bitmap BitmapFromPackedDib(std::span<const std::uint8_t> dib);

// A BMP file of the packed DIB: the file header ("BM", file size, pixel offset),
// then the header, colour table and image bytes as they stand. Empty when the
// layout cannot be read or the image bytes are not all there.
std::vector<std::uint8_t> BmpFile(std::span<const std::uint8_t> dib);

}  // namespace platform::raster
