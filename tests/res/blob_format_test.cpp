/*
 * Round-trip and rejection tests for the two codecs in res/blob_format.h. PackPixels and
 * UnpackPixels handle a flat list of 32-bit pixels, and UnpackPixelRows writes the unpacked rows
 * into a window of a wider bitmap. DeflateWords and InflateWords turn words into bytes and back.
 * Each decoder returns false instead of filling a buffer whose size does not match the data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "res/blob_format.h"

namespace {

using Words = std::vector<std::uint32_t>;

// A run of `n` equal pixels, used to exercise the packer's run coding.
Words Repeat(std::uint32_t pixel, std::size_t n) { return Words(n, pixel); }

// Concatenates the parts in order, so one case can mix runs and literals.
Words Join(std::initializer_list<Words> parts) {
  Words all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(BlobFormat, PackedPixelsUnpackToTheSamePixels) {
  const std::vector<Words> cases = {
      {},
      {7},
      {1, 2},
      Repeat(5, 3),
      Repeat(5, 100000),
      {1, 1, 2, 2, 3, 3},                                   // pairs stay literal
      Join({{9}, Repeat(4, 3), {8, 8}, Repeat(0, 50), {1}}),  // runs between literals
      Join({Repeat(0xFF00FF, 7), {0x123456, 0xFF00FF}}),
  };
  for (const Words& pixels : cases) {
    SCOPED_TRACE(pixels.size());
    const Words packed = res::PackPixels(pixels);
    // The output is pre-filled with a marker value, so a pixel the unpacker never writes shows up
    // as a mismatch. It is sized exactly, since the unpacker checks the size.
    Words out(pixels.size(), 0xDEADBEEF);
    EXPECT_TRUE(res::UnpackPixels(packed, out));
    EXPECT_EQ(out, pixels);
  }
  // 100000 equal pixels pack into two words, a run header and its pixel, so the run length is not
  // split into chunks.
  EXPECT_EQ(res::PackPixels(Repeat(5, 100000)).size(), 2u);
}

TEST(BlobFormat, MalformedDataIsRefused) {
  // The top bit marks a run. In these cases a run word carries its length in the low bits and is
  // followed by its pixel, while a plain word counts the literal pixels that follow it.
  const std::uint32_t repeat = 0x80000000u;
  struct Case {
    const char* what;
    Words packed;
    std::size_t size;
  };
  const std::vector<Case> cases = {
      {"too few pixels", {2, 1, 2}, 3},
      {"too many pixels", {repeat | 5, 9}, 4},
      {"literals past the end", {4, 1, 2}, 4},
      {"repeat without its pixel", {repeat | 2}, 2},
      {"empty run", {0, repeat | 2, 1}, 2},
      {"count beyond any size", {0xFFFFFFFFu, 1}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Words out(c.size);
    EXPECT_FALSE(res::UnpackPixels(c.packed, out));
  }
}

TEST(BlobFormat, PackedPixelsUnpackIntoAPartOfALargerBitmap) {
  const Words pixels = Join({Repeat(5, 7), {1, 2, 3, 4, 6}, Repeat(9, 3)});  // 3 rows of 5
  // The destination is filled with 0xEE, so any write outside the 5-by-3 window shows in the check
  // below.
  Words out(8 * 4, 0xEE);  // 4 rows of 8
  // The pointer starts at row 1, column 2 of the 8-wide bitmap. The 5-by-3 rows land at columns 2
  // to 6 of rows 1 to 3, with a stride of 8 between rows.
  ASSERT_TRUE(res::UnpackPixelRows(res::PackPixels(pixels), out.data() + 8 + 2, 5, 3, 8));
  for (std::size_t y = 0; y < 4; ++y)
    for (std::size_t x = 0; x < 8; ++x) {
      const bool inside = y >= 1 && x >= 2 && x < 7;
      EXPECT_EQ(out[y * 8 + x], inside ? pixels[(y - 1) * 5 + (x - 2)] : 0xEEu) << x << "," << y;
    }
  // The data holds 15 pixels but only a 5-by-2 window (10 pixels) is given, so it is refused.
  EXPECT_FALSE(res::UnpackPixelRows(res::PackPixels(pixels), out.data(), 5, 2, 8)) << "too many pixels";
}

TEST(BlobFormat, DeflatedWordsInflateToTheSameWords) {
  // The third case contains a word with the run bit set, which checks that deflating treats words
  // as plain data with no pixel coding.
  for (const Words& words : {Words{}, Words{7}, Join({Repeat(0x80000000u | 40, 1), {0x102030}, Words(5000, 3)})}) {
    SCOPED_TRACE(words.size());
    const std::vector<std::uint8_t> stored = res::DeflateWords(words);
    ASSERT_FALSE(stored.empty());
    Words out(words.size(), 0xDEADBEEF);
    EXPECT_TRUE(res::InflateWords(stored, out));
    EXPECT_EQ(out, words);
  }
  // 5000 equal words (20000 bytes) must shrink below 100 bytes.
  EXPECT_LT(res::DeflateWords(Words(5000, 3)).size(), 100u);
}

TEST(BlobFormat, DeflatedWordsOfTheWrongSizeOrBrokenAreRefused) {
  const Words words = {1, 2, 3, 4, 5, 6, 7, 8};
  const std::vector<std::uint8_t> stored = res::DeflateWords(words);
  // The output size must match exactly: a buffer one word shorter or one word longer are both
  // refused.
  Words fewer(words.size() - 1), more(words.size() + 1), exact(words.size());
  EXPECT_FALSE(res::InflateWords(stored, fewer));
  EXPECT_FALSE(res::InflateWords(stored, more));
  // Dropping the last 3 bytes, adding one trailing byte, and flipping bits in a middle byte must
  // each be detected.
  std::vector<std::uint8_t> truncated(stored.begin(), stored.end() - 3);
  EXPECT_FALSE(res::InflateWords(truncated, exact));
  std::vector<std::uint8_t> trailing = stored;
  trailing.push_back(0);
  EXPECT_FALSE(res::InflateWords(trailing, exact));
  std::vector<std::uint8_t> flipped = stored;
  flipped[flipped.size() / 2] ^= 0x5A;
  EXPECT_FALSE(res::InflateWords(flipped, exact));
  EXPECT_FALSE(res::InflateWords({}, exact));
}

}  // namespace
