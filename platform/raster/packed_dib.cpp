/*
 * Converts between the program's Bitmap and packed DIB bytes, and wraps a packed DIB in a BMP file
 * header. ReadPackedDibLayout checks the fixed 40-byte header and works out the colour table size,
 * the pixel offset and the padded row length. BitmapFromPackedDib and BmpFile both call it first,
 * and their bounds arithmetic relies on its guarantee that pixelOffset is no larger than the
 * buffer. PackedDib goes the other way and always writes 32-bit, bottom-up, uncompressed data,
 * with every multi-byte field little-endian.
 */
#include "platform/raster/packed_dib.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform::raster {

namespace {

constexpr std::size_t kInfoHeaderBytes = 40;
constexpr std::size_t kFileHeaderBytes = 14;
constexpr std::uint32_t kUncompressed = 0;  // BI_RGB

std::uint32_t Get32(std::span<const std::uint8_t> bytes, std::size_t at) {
  // The top byte is cast to uint32 before the 24-bit shift, so a byte of 0x80 or more cannot land
  // in an int's sign bit. The caller must ensure at + 3 is inside the span.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint16_t Get16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> PackedDib(const Bitmap& picture) {
  if (picture.Empty()) return {};
  const int width = picture.Width(), height = picture.Height();
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  // The buffer is zero-filled, so the fields never written (compression, resolutions, colour
  // counts) read as 0. Four-byte pixels need no row padding: width 3 and height 2 give 40 + 12 * 2
  // = 64 bytes.
  std::vector<std::uint8_t> dib(kInfoHeaderBytes + rowBytes * height, 0);
  Put32(dib, 0, kInfoHeaderBytes);                           // biSize
  Put32(dib, 4, static_cast<std::uint32_t>(width));          // biWidth
  Put32(dib, 8, static_cast<std::uint32_t>(height));         // biHeight: positive, rows bottom-up
  dib[12] = 1;                                               // biPlanes
  dib[14] = 32;                                              // biBitCount; biCompression 0 is BI_RGB
  Put32(dib, 20, static_cast<std::uint32_t>(rowBytes * height));  // biSizeImage
  // Bitmap row y, counted from the top, is stored at row height - 1 - y. With height 2, row 0
  // lands at byte offset 40 + 12.
  for (int y = 0; y < height; ++y)
    std::memcpy(&dib[kInfoHeaderBytes + static_cast<std::size_t>(height - 1 - y) * rowBytes], picture.Row(y), rowBytes);
  return dib;
}

std::optional<PackedDibLayout> ReadPackedDibLayout(std::span<const std::uint8_t> dib) {
  // Every fixed field read below lies in the first 40 bytes, so this one check covers all the
  // Get32 and Get16 reads.
  if (dib.size() < kInfoHeaderBytes) return std::nullopt;
  PackedDibLayout layout;
  layout.headerBytes = Get32(dib, 0);
  layout.width = static_cast<std::int32_t>(Get32(dib, 4));
  layout.height = static_cast<std::int32_t>(Get32(dib, 8));
  layout.bitCount = Get16(dib, 14);
  layout.compression = Get32(dib, 16);
  const std::uint32_t imageBytes = Get32(dib, 20);
  if (layout.headerBytes < kInfoHeaderBytes || layout.headerBytes > dib.size()) return std::nullopt;
  // The minimum int32 height is refused because negating it to get the row count would overflow.
  if (layout.width <= 0 || layout.height == 0 || layout.height == std::numeric_limits<std::int32_t>::min())
    return std::nullopt;
  switch (layout.bitCount) {
    case 1: case 4: case 8:
      // For example, 8 bits give 256 entries, which is 1024 bytes of colour table.
      layout.colourTableEntries = std::size_t{1} << layout.bitCount;
      break;
    case 16: case 24: case 32:
      break;
    default:
      return std::nullopt;
  }
  // For example, an 8-bit picture with a 40-byte header has its pixels at 40 + 4 * 256 = 1064.
  layout.pixelOffset = layout.headerBytes + 4 * layout.colourTableEntries;
  if (layout.pixelOffset > dib.size()) return std::nullopt;
  // Each row is rounded up to whole 32-bit words. Width 3 at 24 bits is 72 bits, so (72 + 31) / 32
  // = 3 words, which is 12 bytes.
  layout.rowBytes = (static_cast<std::size_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
  const std::size_t rows = static_cast<std::size_t>(layout.height > 0 ? layout.height : -layout.height);
  // An uncompressed picture's rows are there whatever its header says of their size.
  layout.imageBytes = layout.compression != kUncompressed ? imageBytes
                                                          : std::max<std::size_t>(imageBytes, layout.rowBytes * rows);
  return layout;
}

Bitmap BitmapFromPackedDib(std::span<const std::uint8_t> dib) {
  std::optional<PackedDibLayout> layout = ReadPackedDibLayout(dib);
  // Only uncompressed 24- and 32-bit data is decoded. A layout that fails to read, or any other
  // kind, gives an empty bitmap.
  if (!layout || layout->compression != kUncompressed || (layout->bitCount != 24 && layout->bitCount != 32)) return {};
  const bool bottomUp = layout->height > 0;
  const int height = bottomUp ? layout->height : -layout->height;
  // Dividing instead of multiplying rowBytes by height avoids overflow. rowBytes is at least 4
  // because width is positive, and the subtraction cannot wrap because pixelOffset never exceeds
  // the size.
  if ((dib.size() - layout->pixelOffset) / layout->rowBytes < static_cast<std::size_t>(height)) return {};
  const int bytesPerPixel = layout->bitCount / 8;
  Bitmap picture(layout->width, height);
  for (int y = 0; y < height; ++y) {
    // For bottom-up data, output row 0 comes from the last stored row.
    const int stored = bottomUp ? height - 1 - y : y;
    const std::uint8_t* row = dib.data() + layout->pixelOffset + static_cast<std::size_t>(stored) * layout->rowBytes;
    std::uint32_t* out = picture.Row(y);
    // Stored bytes are blue, green, red; at 32 bits, stepping by bytesPerPixel skips the fourth
    // byte.
    for (int x = 0; x < layout->width; ++x, row += bytesPerPixel) out[x] = Rgb(row[2], row[1], row[0]);
  }
  return picture;
}

std::vector<std::uint8_t> BmpFile(std::span<const std::uint8_t> dib) {
  std::optional<PackedDibLayout> layout = ReadPackedDibLayout(dib);
  // For compressed data the header's own image size is trusted as it stands, even 0. For
  // uncompressed data it covers at least every row.
  if (!layout || dib.size() - layout->pixelOffset < layout->imageBytes) return {};
  // Any bytes past the image are left out of the file.
  const std::size_t dibBytes = layout->pixelOffset + layout->imageBytes;
  const std::size_t fileBytes = kFileHeaderBytes + dibBytes;
  // The file header holds the total size in 32 bits.
  if (fileBytes > std::numeric_limits<std::uint32_t>::max()) return {};
  std::vector<std::uint8_t> file(kFileHeaderBytes, 0);
  file[0] = 'B';
  file[1] = 'M';
  Put32(file, 2, static_cast<std::uint32_t>(fileBytes));
  // The pixel offset counts from the start of the file, so it includes the 14-byte file header. A
  // 32-bit DIB with a 40-byte header gives 54.
  Put32(file, 10, static_cast<std::uint32_t>(kFileHeaderBytes + layout->pixelOffset));
  file.insert(file.end(), dib.begin(), dib.begin() + static_cast<std::ptrdiff_t>(dibBytes));
  return file;
}

}  // namespace platform::raster
