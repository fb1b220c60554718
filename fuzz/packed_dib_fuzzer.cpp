// The picture grabbed from the video, a packed DIB: any bytes as its header,
// colour table and pixels, read for the capture window and written as a BMP file.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/raster/packed_dib.h"

namespace {

using namespace platform::raster;

std::uint32_t Le32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void CheckBmpFile(std::span<const std::uint8_t> dib, const std::optional<PackedDibLayout>& layout) {
  const std::vector<std::uint8_t> file = BmpFile(dib);
  if (file.empty()) return;
  FUZZ_CHECK(layout.has_value());
  // The file header, then the DIB's bytes as they stand, all of them there.
  FUZZ_CHECK(file.size() == 14 + layout->pixelOffset + layout->imageBytes);
  FUZZ_CHECK(file.size() <= 14 + dib.size());
  FUZZ_CHECK(file[0] == 'B' && file[1] == 'M');
  FUZZ_CHECK(Le32(file, 2) == file.size() && Le32(file, 6) == 0 && Le32(file, 10) == 14 + layout->pixelOffset);
  FUZZ_CHECK(std::equal(file.begin() + 14, file.end(), dib.begin()));
  // An uncompressed picture's file holds every row.
  const std::size_t rows = static_cast<std::size_t>(layout->height > 0 ? layout->height : -static_cast<long long>(layout->height));
  if (layout->compression == 0) FUZZ_CHECK(layout->imageBytes / layout->rowBytes >= rows);
}

void CheckPicture(std::span<const std::uint8_t> dib, const std::optional<PackedDibLayout>& layout) {
  const platform::Bitmap picture = BitmapFromPackedDib(dib);
  if (picture.Empty()) return;
  FUZZ_CHECK(layout.has_value() && layout->compression == 0 && (layout->bitCount == 24 || layout->bitCount == 32));
  FUZZ_CHECK(picture.Width() == layout->width);
  FUZZ_CHECK(picture.Height() == (layout->height > 0 ? layout->height : -layout->height));
  // Written as the engine writes its pictures, it reads back the same.
  FUZZ_CHECK(BitmapFromPackedDib(PackedDib(picture)) == picture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> dib(data, size);
  const std::optional<PackedDibLayout> layout = ReadPackedDibLayout(dib);
  if (layout) {
    FUZZ_CHECK(layout->headerBytes >= 40 && layout->pixelOffset <= size);
    FUZZ_CHECK(layout->width > 0 && layout->height != 0 && layout->rowBytes % 4 == 0);
  }
  CheckBmpFile(dib, layout);
  CheckPicture(dib, layout);
  return 0;
}
