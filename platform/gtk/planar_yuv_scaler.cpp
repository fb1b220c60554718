#include "platform/gtk/planar_yuv_scaler.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZELVIK_HAVE_AVX2_PATH 1
#endif

namespace platform::gtk {
namespace {

using RowTap = PlanarYuvScaler::RowTap;
using ColumnTaps = PlanarYuvScaler::ColumnTaps;
using Conversion = PlanarYuvScaler::Conversion;

// Both passes weigh in 128ths: a blend of two rows is the value times 128, a
// blend of two of those the value times 16384, which goes on as the value times
// 64. The RGB factors are times 8192.
constexpr int kWeightOne = 128;
constexpr int kPixelBits = 6;
constexpr int kFactorBits = 13;
constexpr int kConversionShift = kPixelBits + kFactorBits;
constexpr std::int32_t kChromaZero = 128 << kPixelBits;

// Where each output pixel of an axis samples the plane, in the plane's own
// samples: the output pixel's centre mapped into the picture, then onto the
// chroma samples when the plane has fewer, kept inside what `from` covers.
std::vector<RowTap> AxisTaps(int from0, int fromLength, int toLength, int shift, bool cosited) {
  const int lo = from0 >> shift, hi = (from0 + fromLength - 1) >> shift;
  const double step = static_cast<double>(fromLength) / toLength;
  std::vector<RowTap> taps(static_cast<std::size_t>(toLength));
  for (int i = 0; i < toLength; ++i) {
    double at = from0 + (i + 0.5) * step - 0.5;
    if (shift != 0) at = cosited ? at / (1 << shift) : (at + 0.5) / (1 << shift) - 0.5;
    at = std::clamp(at, static_cast<double>(lo), static_cast<double>(hi));
    int first = static_cast<int>(std::floor(at));
    int weight = static_cast<int>(std::lround((at - first) * kWeightOne));
    if (weight == kWeightOne) ++first, weight = 0;
    taps[static_cast<std::size_t>(i)] = {first, std::min(first + 1, hi), weight};
  }
  return taps;
}

// Columns counted from the first column read, `x0`.
ColumnTaps ColumnTapsFrom(int x0, int from0, int fromLength, int toLength, int shift, bool cosited) {
  ColumnTaps columns;
  for (const RowTap& tap : AxisTaps(from0, fromLength, toLength, shift, cosited)) {
    columns.first.push_back(tap.first - x0);
    columns.weights.push_back(tap.weight << 16 | (kWeightOne - tap.weight));
  }
  return columns;
}

std::int32_t Factor(double value) { return static_cast<std::int32_t>(std::lround(value * (1 << kFactorBits))); }

// RGB from Y'CbCr: R = Y + 2(1 - Kr) Cr, G = Y - 2(1 - Kb) Kb / Kg Cb - 2(1 - Kr) Kr / Kg Cr,
// B = Y + 2(1 - Kb) Cb, Y from 0 to 1 and Cb, Cr from -0.5 to 0.5 in the picture's range.
Conversion ConversionOf(const PlanarYuvFormat& format) {
  const double lumaScale = format.fullRange ? 1.0 : 255.0 / 219.0;
  const double chromaScale = format.fullRange ? 1.0 : 255.0 / 224.0;
  const double kr = format.kr, kb = format.kb, kg = 1.0 - kr - kb;
  return {(format.fullRange ? 0 : 16) << kPixelBits,
          Factor(lumaScale),
          Factor(2 * (1 - kr) * chromaScale),
          Factor(2 * (1 - kb) * kb / kg * chromaScale),
          Factor(2 * (1 - kr) * kr / kg * chromaScale),
          Factor(2 * (1 - kb) * chromaScale)};
}

// One output row's work, the same for both kinds of instructions.
struct RowWork {
  const std::uint8_t* rows[3][2];  // each plane's two nearest rows, from the first column read
  int weights[3];
  int widths[3];
  std::int16_t* blended[3];
  const ColumnTaps* columns[3];
  const Conversion* conversion;
  int count;
  std::uint32_t* out;
};

void BlendPlain(const std::uint8_t* first, const std::uint8_t* second, int weight, std::int16_t* out, int from,
                int count) {
  for (int i = from; i < count; ++i)
    out[i] = static_cast<std::int16_t>(first[i] * (kWeightOne - weight) + second[i] * weight);
}

std::int32_t SamplePlain(const std::int16_t* blended, const ColumnTaps& columns, int i) {
  const std::int32_t first = columns.first[static_cast<std::size_t>(i)];
  const std::int32_t weights = columns.weights[static_cast<std::size_t>(i)];
  return (blended[first] * (weights & 0xFFFF) + blended[first + 1] * (weights >> 16) + 128) >> 8;
}

std::uint32_t ConvertPlain(std::int32_t y, std::int32_t u, std::int32_t v, const Conversion& c) {
  const std::int32_t luma = (y - c.lumaOffset) * c.lumaScale + (1 << (kConversionShift - 1));
  const std::int32_t cb = u - kChromaZero, cr = v - kChromaZero;
  const std::int32_t r = std::clamp((luma + c.redFromV * cr) >> kConversionShift, 0, 255);
  const std::int32_t g = std::clamp((luma - c.greenFromU * cb - c.greenFromV * cr) >> kConversionShift, 0, 255);
  const std::int32_t b = std::clamp((luma + c.blueFromU * cb) >> kConversionShift, 0, 255);
  return static_cast<std::uint32_t>(r << 16 | g << 8 | b);
}

void PixelsPlain(const RowWork& w, int from) {
  for (int i = from; i < w.count; ++i)
    w.out[i] = ConvertPlain(SamplePlain(w.blended[0], *w.columns[0], i), SamplePlain(w.blended[1], *w.columns[1], i),
                            SamplePlain(w.blended[2], *w.columns[2], i), *w.conversion);
}

void RowPlain(const RowWork& w) {
  for (int plane = 0; plane < 3; ++plane)
    BlendPlain(w.rows[plane][0], w.rows[plane][1], w.weights[plane], w.blended[plane], 0, w.widths[plane]);
  PixelsPlain(w, 0);
}

#ifdef ZELVIK_HAVE_AVX2_PATH
#define ZELVIK_AVX2 __attribute__((target("avx2"), always_inline)) inline

ZELVIK_AVX2 void BlendAvx2(const std::uint8_t* first, const std::uint8_t* second, int weight, std::int16_t* out,
                           int count) {
  const __m256i a = _mm256_set1_epi16(static_cast<short>(kWeightOne - weight));
  const __m256i b = _mm256_set1_epi16(static_cast<short>(weight));
  int i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m256i x = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first + i)));
    const __m256i y = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(second + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                        _mm256_add_epi16(_mm256_mullo_epi16(x, a), _mm256_mullo_epi16(y, b)));
  }
  BlendPlain(first, second, weight, out, i, count);
}

// A sample's two columns are neighbours: one 32-bit gather fetches both, and
// one multiply-add weighs them.
ZELVIK_AVX2 __m256i SampleAvx2(const std::int16_t* blended, const ColumnTaps& columns, int i) {
  const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns.first.data() + i));
  const __m256i weights = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns.weights.data() + i));
  const __m256i pairs = _mm256_i32gather_epi32(reinterpret_cast<const int*>(blended), at, 2);
  return _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(pairs, weights), _mm256_set1_epi32(128)), 8);
}

ZELVIK_AVX2 __m256i ChannelAvx2(__m256i value) {
  return _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(value, kConversionShift), _mm256_setzero_si256()),
                          _mm256_set1_epi32(255));
}

ZELVIK_AVX2 __m256i TimesAvx2(std::int32_t factor, __m256i value) {
  return _mm256_mullo_epi32(_mm256_set1_epi32(factor), value);
}

// The same arithmetic, 16 samples of a blend and 8 pixels at a time; what is
// left at the end of a row goes the plain way.
__attribute__((target("avx2"))) void RowAvx2(const RowWork& w) {
  for (int plane = 0; plane < 3; ++plane)
    BlendAvx2(w.rows[plane][0], w.rows[plane][1], w.weights[plane], w.blended[plane], w.widths[plane]);
  const Conversion& c = *w.conversion;
  const __m256i chromaZero = _mm256_set1_epi32(kChromaZero);
  int i = 0;
  for (; i + 8 <= w.count; i += 8) {
    const __m256i y = SampleAvx2(w.blended[0], *w.columns[0], i);
    const __m256i cb = _mm256_sub_epi32(SampleAvx2(w.blended[1], *w.columns[1], i), chromaZero);
    const __m256i cr = _mm256_sub_epi32(SampleAvx2(w.blended[2], *w.columns[2], i), chromaZero);
    const __m256i luma = _mm256_add_epi32(TimesAvx2(c.lumaScale, _mm256_sub_epi32(y, _mm256_set1_epi32(c.lumaOffset))),
                                          _mm256_set1_epi32(1 << (kConversionShift - 1)));
    const __m256i r = ChannelAvx2(_mm256_add_epi32(luma, TimesAvx2(c.redFromV, cr)));
    const __m256i g = ChannelAvx2(
        _mm256_sub_epi32(_mm256_sub_epi32(luma, TimesAvx2(c.greenFromU, cb)), TimesAvx2(c.greenFromV, cr)));
    const __m256i b = ChannelAvx2(_mm256_add_epi32(luma, TimesAvx2(c.blueFromU, cb)));
    const __m256i pixels = _mm256_or_si256(_mm256_slli_epi32(r, 16), _mm256_or_si256(_mm256_slli_epi32(g, 8), b));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(w.out + i), pixels);
  }
  PixelsPlain(w, i);
}
#endif

}  // namespace

bool PlanarYuvScaler::MachineHasVectors() {
#ifdef ZELVIK_HAVE_AVX2_PATH
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

PlanarYuvScaler::PlanarYuvScaler(const PlanarYuvFormat& format, Rect to, Rect from, Instructions instructions)
    : to_(to),
      vectors_(instructions == Instructions::Best),
      lumaX0_(from.x),
      lumaWidth_(from.width),
      chromaX0_(from.x >> format.chromaShiftX),
      chromaWidth_(((from.Right() - 1) >> format.chromaShiftX) - chromaX0_ + 1),
      lumaRows_(AxisTaps(from.y, from.height, to.height, 0, false)),
      chromaRows_(AxisTaps(from.y, from.height, to.height, format.chromaShiftY, format.chromaCositedY)),
      lumaColumns_(ColumnTapsFrom(lumaX0_, from.x, from.width, to.width, 0, false)),
      chromaColumns_(ColumnTapsFrom(chromaX0_, from.x, from.width, to.width, format.chromaShiftX,
                                    format.chromaCositedX)),
      conversion_(ConversionOf(format)),
      // One column more than is read: a sample's second column may lie just past
      // the last, with no weight.
      blendedY_(static_cast<std::size_t>(lumaWidth_) + 1),
      blendedU_(static_cast<std::size_t>(chromaWidth_) + 1),
      blendedV_(static_cast<std::size_t>(chromaWidth_) + 1) {
  vectors_ = vectors_ && MachineHasVectors();
}

void PlanarYuvScaler::Draw(const PlanarYuvPicture& picture, Bitmap& target) {
  const auto rowOf = [&picture](int plane, int row, int x0) {
    return picture.planes[plane] + static_cast<std::ptrdiff_t>(row) * picture.strides[plane] + x0;
  };
  RowWork work{};
  work.widths[0] = lumaWidth_;
  work.widths[1] = work.widths[2] = chromaWidth_;
  work.blended[0] = blendedY_.data();
  work.blended[1] = blendedU_.data();
  work.blended[2] = blendedV_.data();
  work.columns[0] = &lumaColumns_;
  work.columns[1] = work.columns[2] = &chromaColumns_;
  work.conversion = &conversion_;
  work.count = to_.width;
  for (int row = 0; row < to_.height; ++row) {
    const RowTap& luma = lumaRows_[static_cast<std::size_t>(row)];
    const RowTap& chroma = chromaRows_[static_cast<std::size_t>(row)];
    work.rows[0][0] = rowOf(0, luma.first, lumaX0_);
    work.rows[0][1] = rowOf(0, luma.second, lumaX0_);
    work.weights[0] = luma.weight;
    for (int plane : {1, 2}) {
      work.rows[plane][0] = rowOf(plane, chroma.first, chromaX0_);
      work.rows[plane][1] = rowOf(plane, chroma.second, chromaX0_);
      work.weights[plane] = chroma.weight;
    }
    work.out = target.Row(to_.y + row) + to_.x;
#ifdef ZELVIK_HAVE_AVX2_PATH
    if (vectors_) {
      RowAvx2(work);
      continue;
    }
#endif
    RowPlain(work);
  }
}

}  // namespace platform::gtk
