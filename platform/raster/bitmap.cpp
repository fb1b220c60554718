/*
 * Implements a 32-bit bitmap whose pixels live either in its own vector or in shared PixelMemory,
 * with pixels_ pointing at whichever holds them. A copy always gets its own vector. A move carries
 * the buffer or memory across and leaves the source 0×0 with null pixels. Every pixel write clears
 * the fourth byte, and reads or writes outside the bitmap are ignored. A one-byte-per-pixel mask
 * and two helpers relate a bitmap to a key colour.
 */
#include "platform/raster/bitmap.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Only the colour bytes count; the fourth byte of a stored pixel is always 0.
constexpr std::uint32_t kColourBits = 0x00FFFFFF;

std::size_t Area(int width, int height) {
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

// Negative sizes clamp to 0, and a zero side zeroes both: 5×0 becomes 0×0.
Bitmap::Bitmap(int width, int height, Colour fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  own_.assign(Area(), fill & kColourBits);
  pixels_ = own_.data();
}

Bitmap::Bitmap(int width, int height, std::shared_ptr<PixelMemory> memory, Colour fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  // With no memory or a zero side, it falls back to an owned bitmap, passing the unclamped sizes,
  // which that constructor clamps again.
  if (width_ == 0 || height_ == 0 || memory == nullptr) {
    *this = Bitmap(width, height, fill);
    return;
  }
  memory_ = std::move(memory);
  pixels_ = memory_->Pixels();
  // Whatever the shared memory held before is overwritten with `fill`.
  Fill(fill);
}

Bitmap::Bitmap(const Bitmap& other)
    : width_(other.width_), height_(other.height_), own_(other.pixels_, other.pixels_ + other.Area()) {
  pixels_ = own_.data();
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  // Builds a copy and move-assigns it, so the new pixels are always owned.
  if (this != &other) *this = Bitmap(other);
  return *this;
}

Bitmap::Bitmap(Bitmap&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      own_(std::move(other.own_)),
      memory_(std::move(other.memory_)),
      pixels_(std::exchange(other.pixels_, nullptr)) {
  // A moved vector keeps its buffer, so the pointer into it stays good.
  other.own_.clear();
}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this == &other) return *this;
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  own_ = std::move(other.own_);
  other.own_.clear();
  memory_ = std::move(other.memory_);
  pixels_ = std::exchange(other.pixels_, nullptr);
  return *this;
}

bool Bitmap::operator==(const Bitmap& other) const {
  // Compares through pixels_, so equal owned and shared bitmaps match; two 0×0 bitmaps compare an
  // empty range and are equal.
  return width_ == other.width_ && height_ == other.height_ && std::equal(pixels_, pixels_ + Area(), other.pixels_);
}

Colour Bitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return Row(y)[x];
}

void Bitmap::SetPixel(int x, int y, Colour c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Row(y)[x] = c & kColourBits;
}

void Bitmap::Fill(Colour c) { std::fill(pixels_, pixels_ + Area(), c & kColourBits); }

void Bitmap::FillRect(Rect r, Colour c) {
  // Computed in 64 bits: a rectangle near the int limits must not overflow.
  long long x0 = std::max<long long>(r.x, 0);
  long long y0 = std::max<long long>(r.y, 0);
  long long x1 = std::min<long long>(static_cast<long long>(r.x) + r.width, width_);
  long long y1 = std::min<long long>(static_cast<long long>(r.y) + r.height, height_);
  // Example: Rect{-5, 2, 10, 3} on an 8×8 bitmap fills x 0 to 4 on rows 2 to 4; a rectangle fully
  // outside returns here.
  if (x0 >= x1 || y0 >= y1) return;
  for (long long y = y0; y < y1; ++y) {
    std::uint32_t* row = Row(static_cast<int>(y));
    std::fill(row + x0, row + x1, c & kColourBits);
  }
}

MonoMask::MonoMask(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  if (width_ == 0 || height_ == 0) width_ = height_ = 0;
  bits_.assign(Area(width_, height_), 0);
}

bool MonoMask::IsSet(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
  // Row-major, one byte per pixel.
  return bits_[static_cast<std::size_t>(y) * width_ + x] != 0;
}

void MonoMask::Set(int x, int y, bool on) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  bits_[static_cast<std::size_t>(y) * width_ + x] = on ? 1 : 0;
}

MonoMask MaskForColour(const Bitmap& bitmap, Colour key) {
  MonoMask mask(bitmap.Width(), bitmap.Height());
  // Clearing the key's high byte lets a key with that byte set still match stored pixels.
  key &= kColourBits;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint32_t* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      if ((row[x] & kColourBits) == key) mask.Set(x, y, true);
    }
  }
  return mask;
}

void BlackenColour(Bitmap& bitmap, Colour key) {
  key &= kColourBits;
  for (int y = 0; y < bitmap.Height(); ++y) {
    std::uint32_t* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      if ((row[x] & kColourBits) == key) row[x] = 0;
    }
  }
}

}  // namespace platform
