/*
 * Builds the map canvas the player should show from the same MBTiles file, then compares a screen
 * capture with it. ExpectedCanvas projects the centre at kZoom and takes the canvas's top-left
 * with ViewOrigin. It then copies each pixel from its 256-pixel tile, decoding each tile once.
 * Agreement samples the canvas away from its overlays, and PinAt looks for red twelve pixels above
 * a tip.
 */
#include "tests/e2e/map_reading.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/map_service/mbtiles.h"
#include "tests/support/png_picture.h"
#include "tests/support/web_mercator.h"

namespace map_reading {

namespace {

// A tile of 256 x 256 pixels, or an empty bitmap.
platform::Bitmap Decode(const std::string& png) {
  platform::Bitmap tile = png_picture::Decode(png);
  return tile.Width() == 256 && tile.Height() == 256 ? tile : platform::Bitmap();
}

// Skips the top-left zoom control, the bottom 24 rows right of x 120, and a box around the pin
// from 48 rows above its tip to 6 below and 23 pixels either side.
bool Excluded(int x, int y, int pinX, int pinY) {
  const bool zoomControl = x < 60 && y < 90;
  const bool attribution = x > 120 && y > kCanvasHeight - 24;
  const bool pin = std::abs(x - pinX) < 24 && y > pinY - 48 && y < pinY + 6;
  return zoomControl || attribution || pin;
}

}  // namespace

platform::Bitmap ExpectedCanvas(const std::string& tileFile, double latitude, double longitude, int dx, int dy) {
  std::string error;
  std::unique_ptr<map_service::MbTilesReader> tiles = map_service::MbTilesReader::Open(tileFile, error);
  if (!tiles) return {};
  const web_mercator::GlobalPixel origin = web_mercator::ViewOrigin(
      web_mercator::Project(latitude, longitude, kZoom), kCanvasWidth, kCanvasHeight);
  std::map<std::pair<std::int64_t, std::int64_t>, platform::Bitmap> decoded;
  platform::Bitmap canvas(kCanvasWidth, kCanvasHeight);
  for (int y = 0; y < kCanvasHeight; ++y) {
    for (int x = 0; x < kCanvasWidth; ++x) {
      const auto gx = static_cast<std::int64_t>(origin.x) + x + dx;
      const auto gy = static_cast<std::int64_t>(origin.y) + y + dy;
      // Tile and in-tile pixel come from one global pixel: gx 1000 is tile column 3, pixel 232.
      auto key = std::make_pair(gx / 256, gy / 256);
      auto it = decoded.find(key);
      if (it == decoded.end()) {
        std::optional<std::string> png = tiles->Tile({kZoom, key.first, key.second});
        // A missing tile, or one not 256 by 256, empties the whole canvas, so Agreement then gives
        // 0.
        if (!png) return {};
        it = decoded.emplace(key, Decode(*png)).first;
        if (it->second.Empty()) return {};
      }
      canvas.SetPixel(x, y, it->second.Pixel(static_cast<int>(gx % 256), static_cast<int>(gy % 256)));
    }
  }
  return canvas;
}

double Agreement(const platform::Bitmap& shown, const platform::Bitmap& expected, int pinX, int pinY) {
  if (expected.Empty()) return 0;
  int checked = 0, agreeing = 0;
  // Samples every third pixel from 1: columns 1, 4, …, 352, so 118 across.
  for (int y = 1; y < kCanvasHeight; y += 3) {
    for (int x = 1; x < kCanvasWidth; x += 3) {
      if (Excluded(x, y, pinX, pinY)) continue;
      ++checked;
      const platform::Colour a = shown.Pixel(x, y), b = expected.Pixel(x, y);
      agreeing += std::abs(platform::RedOf(a) - platform::RedOf(b)) <= 4 &&
                  std::abs(platform::GreenOf(a) - platform::GreenOf(b)) <= 4 &&
                  std::abs(platform::BlueOf(a) - platform::BlueOf(b)) <= 4;
    }
  }
  return checked > 0 ? static_cast<double>(agreeing) / checked : 0;
}

bool PinAt(const platform::Bitmap& shown, int x, int y) {
  // The body is read 12 rows above the tip, so tips run from row 12 to kCanvasHeight + 11.
  if (x < 0 || x >= kCanvasWidth || y < 12 || y >= kCanvasHeight + 12) return false;
  const platform::Colour c = shown.Pixel(x, y - 12);
  return platform::RedOf(c) > 200 && platform::GreenOf(c) < 90 && platform::BlueOf(c) < 90;
}

bool PinShown(const platform::Bitmap& shown) {
  for (int y = 12; y < kCanvasHeight + 12; ++y)
    for (int x = 0; x < kCanvasWidth; ++x)
      if (PinAt(shown, x, y)) return true;
  return false;
}

}  // namespace map_reading
