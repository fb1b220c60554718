#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/raster/bitmap.h"

namespace platform::gtk {

// How a planar 8-bit YUV picture is laid out and what its numbers mean.
struct PlanarYuvFormat {
  int chromaShiftX = 1, chromaShiftY = 1;             // 4:2:0 is 1, 1; 4:2:2 is 1, 0; 4:4:4 is 0, 0
  bool chromaCositedX = false, chromaCositedY = false;  // chroma sampled on the first luma sample, not between two
  double kr = 0.299, kb = 0.114;                        // the colour matrix's weights of red and blue
  bool fullRange = false;                               // 0 to 255, not 16 to 235 (240 for chroma)
};

// The planes of one picture, luma first.
struct PlanarYuvPicture {
  const std::uint8_t* planes[3] = {};
  int strides[3] = {};
};

// Scales a part of a planar YUV picture into a part of a bitmap with a bilinear
// filter, converting to BGRx (the fourth byte 0) on the way, in one pass over
// the picture: each row shown is blended from its two nearest picture rows,
// then each pixel from its two nearest columns, then converted; nothing is
// kept between the steps but a row. Where and how much each output row and
// column samples is worked out once for a picture size and a pair of
// rectangles, and serves every picture of a clip. Two taps each way is the
// right filter down to half size; a picture shrunk further wants a wider one.
class PlanarYuvScaler {
 public:
  // The machine's vector instructions where it has them (AVX2), or plain code
  // only; both give the same pixels, the plain code in several times the time.
  enum class Instructions { Best, Plain };
  static bool MachineHasVectors();

  // `from` lies inside the pictures and `to` inside the bitmaps drawn into,
  // neither empty.
  PlanarYuvScaler(const PlanarYuvFormat& format, Rect to, Rect from, Instructions instructions = Instructions::Best);

  void Draw(const PlanarYuvPicture& picture, Bitmap& target);

  // Where an output row samples the picture: between rows `first` and
  // `second`, `weight` 128ths of the way to `second`.
  struct RowTap {
    int first, second, weight;
  };
  // The same for output pixels across a row, whose second column is always the
  // one after the first (the blended rows hold one column more than is read).
  struct ColumnTaps {
    std::vector<std::int32_t> first;
    std::vector<std::int32_t> weights;  // 128 - weight in the low half, weight in the high half
  };
  // The RGB conversion in fixed point: pixels come as the value times 64, the
  // factors are times 8192.
  struct Conversion {
    std::int32_t lumaOffset, lumaScale, redFromV, greenFromU, greenFromV, blueFromU;
  };

 private:
  Rect to_;
  bool vectors_;
  int lumaX0_, lumaWidth_, chromaX0_, chromaWidth_;  // the columns read, in each plane
  std::vector<RowTap> lumaRows_, chromaRows_;
  ColumnTaps lumaColumns_, chromaColumns_;
  Conversion conversion_;
  // Each plane's two nearest rows blended, as the value times 128.
  std::vector<std::int16_t> blendedY_, blendedU_, blendedV_;
};

}  // namespace platform::gtk
