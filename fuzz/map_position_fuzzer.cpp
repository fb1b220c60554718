// The check that lets a position reach a map page: the input is two UTF-16LE
// texts, the latitude and the longitude, split at the first zero unit. They
// are checked as texts, and as a data file's GPS sample holds them (15 units
// each, with no terminator when the text fills them).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>

#include "fuzz/fuzz_check.h"
#include "map/map_position.h"
#include "recordings/recording_data.h"

namespace {

// A sign, digits, and a point with digits after it, in at most 14 characters.
bool IsPlainDecimalText(const std::u16string& text) {
  static const std::regex kPlainDecimal("[+-]?[0-9]+(\\.[0-9]+)?");
  if (text.empty() || text.size() > 14) return false;
  std::string ascii;
  for (char16_t unit : text) {
    if (unit > 0x7F) return false;
    ascii += static_cast<char>(unit);
  }
  return std::regex_match(ascii, kPlainDecimal);
}

void CheckPosition(const std::u16string& x, const std::u16string& y) {
  const std::optional<MapPosition> position = MapPosition::FromTexts(x, y);
  FUZZ_CHECK(position.has_value() == (IsPlainDecimalText(x) && IsPlainDecimalText(y)));
  if (position) FUZZ_CHECK(position->X() == x && position->Y() == y);
}

// The text's first units as a sample's table holds them, and the text they
// stand for: up to the first zero unit or the table's end.
std::u16string Stored(const std::u16string& text, char16_t (&table)[kPositionTextUnits]) {
  std::fill(std::begin(table), std::end(table), u'\0');
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), kPositionTextUnits), table);
  const std::u16string held = text.substr(0, kPositionTextUnits);
  return held.substr(0, held.find(u'\0'));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < size; i += 2) units += static_cast<char16_t>(data[i] | data[i + 1] << 8);
  const std::size_t split = units.find(u'\0');
  const std::u16string x = units.substr(0, split);
  const std::u16string y = split == std::u16string::npos ? std::u16string() : units.substr(split + 1);
  CheckPosition(x, y);

  GpsSample sample{};
  const std::u16string storedX = Stored(x, sample.latitudeText);
  const std::u16string storedY = Stored(y, sample.longitudeText);
  const std::optional<MapPosition> position = MapPosition::Of(sample);
  FUZZ_CHECK(position.has_value() == (IsPlainDecimalText(storedX) && IsPlainDecimalText(storedY)));
  if (position) FUZZ_CHECK(position->X() == storedX && position->Y() == storedY);
  return 0;
}
