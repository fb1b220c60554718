#pragma once

#include <optional>
#include <string>
#include <string_view>

struct GpsSample;

// A place as the map pages take it: the latitude text x and the longitude text
// y, each a plain decimal number (an optional sign, digits, an optional
// fraction; at most 14 characters). Nothing else can be made into one, so no
// other text ever reaches a page's script: a data file's position texts are
// code in the page once they are pasted into it.
class MapPosition {
 public:
  // The texts as a position, when both are plain decimal numbers.
  static std::optional<MapPosition> FromTexts(std::u16string_view x, std::u16string_view y);
  // A GPS sample's latitude and longitude texts, when both are plain decimal numbers.
  static std::optional<MapPosition> Of(const GpsSample& sample);
  // The map's centre before any clip: 37.392049, 126.958955.
  static MapPosition Default();

  const std::u16string& X() const { return x_; }
  const std::u16string& Y() const { return y_; }

 private:
  MapPosition(std::u16string x, std::u16string y) : x_(std::move(x)), y_(std::move(y)) {}
  std::u16string x_;
  std::u16string y_;
};

bool IsPlainDecimal(std::u16string_view text);
