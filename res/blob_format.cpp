/*
 * Packs 32-bit pixels into runs, unpacks them, and wraps zlib to deflate and inflate the packed
 * words. Each control word gives a count: with the top bit set, one pixel follows and is repeated
 * that many times; otherwise that many literal pixels follow. UnpackPixelRows writes the runs into
 * a strided image and rejects any stream that overruns or underfills it.
 */
#include "res/blob_format.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace res {
namespace {

constexpr std::uint32_t kRepeatFlag = 0x80000000u;
constexpr std::size_t kMinRepeat = 3;  // shorter runs cost less as literals

// Length of the run of equal pixels from `at`, at least 1; `at` must lie inside `pixels`.
std::size_t RunLength(std::span<const std::uint32_t> pixels, std::size_t at) {
  std::size_t end = at + 1;
  while (end < pixels.size() && pixels[end] == pixels[at]) ++end;
  return end - at;
}

}  // namespace

std::vector<std::uint32_t> PackPixels(std::span<const std::uint32_t> pixels) {
  std::vector<std::uint32_t> packed;
  std::size_t literalStart = 0;
  auto flushLiterals = [&](std::size_t end) {
    if (end > literalStart) {
      packed.push_back(static_cast<std::uint32_t>(end - literalStart));
      packed.insert(packed.end(), pixels.begin() + literalStart, pixels.begin() + end);
    }
  };
  std::size_t i = 0;
  while (i < pixels.size()) {
    const std::size_t run = RunLength(pixels, i);
    // Shorter runs stay in the pending literal span, which is flushed before the next long run or
    // at the end: A A B B B B packs as 2 A A, then the flag with 4, then B.
    if (run >= kMinRepeat) {
      flushLiterals(i);
      packed.push_back(kRepeatFlag | static_cast<std::uint32_t>(run));
      packed.push_back(pixels[i]);
      literalStart = i + run;
    }
    i += run;
  }
  flushLiterals(pixels.size());
  return packed;
}

bool UnpackPixels(std::span<const std::uint32_t> packed, std::span<std::uint32_t> out) {
  // A single row of out.size() pixels; an empty `out` gives height 0 and total 0, so only an empty
  // stream succeeds.
  return UnpackPixelRows(packed, out.data(), out.size(), out.empty() ? 0 : 1, out.size());
}

bool UnpackPixelRows(std::span<const std::uint32_t> packed, std::uint32_t* rows, std::size_t width,
                     std::size_t height, std::size_t stride) {
  const std::size_t total = width * height;
  std::size_t in = 0;
  std::size_t filled = 0;
  // Writes `count` pixels from `filled` on, row by row: write(out, n, done) writes
  // n pixels at out, the first being pixel `done` of the run.
  auto put = [&](std::size_t count, auto&& write) {
    for (std::size_t done = 0; done < count;) {
      // A run that passes a row's end continues at the next row, `stride` pixels on from the start
      // of the previous one.
      const std::size_t y = (filled + done) / width, x = (filled + done) % width;
      const std::size_t n = std::min(count - done, width - x);
      write(rows + y * stride + x, n, done);
      done += n;
    }
    filled += count;
  };
  while (in < packed.size()) {
    const std::uint32_t control = packed[in++];
    const std::size_t count = control & ~kRepeatFlag;
    // filled never exceeds total, so the subtraction cannot wrap; a zero count is refused so each
    // control word advances.
    if (count == 0 || count > total - filled) return false;
    if (control & kRepeatFlag) {
      if (in >= packed.size()) return false;
      const std::uint32_t pixel = packed[in++];
      put(count, [&](std::uint32_t* out, std::size_t n, std::size_t) { std::fill_n(out, n, pixel); });
    } else {
      if (count > packed.size() - in) return false;
      const std::uint32_t* literals = packed.data() + in;
      put(count, [&](std::uint32_t* out, std::size_t n, std::size_t done) { std::copy_n(literals + done, n, out); });
      in += count;
    }
  }
  return filled == total;
}

std::vector<std::uint8_t> DeflateWords(std::span<const std::uint32_t> words) {
  const uLong size = static_cast<uLong>(words.size_bytes());
  std::vector<std::uint8_t> stored(compressBound(size));
  uLongf storedSize = static_cast<uLongf>(stored.size());
  if (compress2(stored.data(), &storedSize, reinterpret_cast<const Bytef*>(words.data()), size,
                Z_BEST_COMPRESSION) != Z_OK)
    return {};
  stored.resize(storedSize);
  return stored;
}

bool InflateWords(std::span<const std::uint8_t> stored, std::span<std::uint32_t> out) {
  // Sizes beyond what zlib's length types hold are refused before the casts would narrow them.
  if (stored.size() > std::numeric_limits<uLong>::max() || out.size_bytes() > std::numeric_limits<uLongf>::max())
    return false;
  uLongf size = static_cast<uLongf>(out.size_bytes());
  uLong storedSize = static_cast<uLong>(stored.size());
  // The whole of `stored` must be one stream that fills `out` to its end.
  return uncompress2(reinterpret_cast<Bytef*>(out.data()), &size, stored.data(), &storedSize) == Z_OK &&
         size == out.size_bytes() && storedSize == stored.size();
}

}  // namespace res
