/*
 * Checks and holds a map position as two decimal texts, taken from a GPS sample's fixed-size text
 * fields or given directly, with a fixed default.
 */
#include "map/map_position.h"

#include "recordings/recording_data.h"

namespace {

constexpr std::size_t kLongestText = 14;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Digits from `at` on; returns how many.
std::size_t Digits(std::u16string_view text, std::size_t at) {
  std::size_t n = 0;
  while (at + n < text.size() && IsDigit(text[at + n])) ++n;
  return n;
}

// The text of a table entry: up to its terminating zero.
std::u16string_view TextOf(const char16_t (&text)[kPositionTextUnits]) {
  // A field filled to kPositionTextUnits without a terminating zero is taken whole.
  std::size_t length = 0;
  while (length < kPositionTextUnits && text[length] != 0) ++length;
  return {text, length};
}

}  // namespace

bool IsPlainDecimal(std::u16string_view text) {
  if (text.empty() || text.size() > kLongestText) return false;
  // Accepts an optional sign, then digits, then optionally a dot and more digits, within 14 units:
  // "-37.5" and "+1" pass, while "37.", ".5" and "1e3" fail.
  std::size_t at = text[0] == u'+' || text[0] == u'-' ? 1 : 0;
  std::size_t whole = Digits(text, at);
  if (whole == 0) return false;
  at += whole;
  if (at < text.size() && text[at] == u'.') {
    std::size_t fraction = Digits(text, at + 1);
    if (fraction == 0) return false;
    at += 1 + fraction;
  }
  return at == text.size();
}

std::optional<MapPosition> MapPosition::FromTexts(std::u16string_view x, std::u16string_view y) {
  if (!IsPlainDecimal(x) || !IsPlainDecimal(y)) return std::nullopt;
  return MapPosition(std::u16string(x), std::u16string(y));
}

std::optional<MapPosition> MapPosition::Of(const GpsSample& sample) {
  return FromTexts(TextOf(sample.latitudeText), TextOf(sample.longitudeText));
}

MapPosition MapPosition::Default() { return MapPosition(u"37.392049", u"126.958955"); }
