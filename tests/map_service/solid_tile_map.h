#pragma once

// A map for display tests: tiles of solid colours of their own around a home
// place at zoom 14, and what a view centred anywhere near it must show, read
// back through any pixel reader.

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <vector>

#include "platform/map_service/tile_images.h"
#include "tests/map_service/tile_fixtures.h"
#include "tests/support/web_mercator.h"

namespace solid_tile_map {

constexpr int kZoom = 14;
constexpr int kTileRadius = 3;  // tiles in the file around home's
constexpr double kHomeLatitude = 37.392049;
constexpr double kHomeLongitude = 126.958955;
// About 100 pixels east at zoom 14: well inside a view centred on home.
constexpr double kEastLongitude = 126.967555;
// About 150 pixels east: near the edge of a view centred on home.
constexpr double kFarEastLongitude = 126.971855;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline bool Near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

using web_mercator::GlobalPixel;

inline GlobalPixel Project(double latitude, double longitude) {
  return web_mercator::Project(latitude, longitude, kZoom);
}

// Tiles near home get colours of their own, none of them the pin's red.
inline Rgb TileColour(std::int64_t x, std::int64_t y) {
  const GlobalPixel home = Project(kHomeLatitude, kHomeLongitude);
  const auto dx = static_cast<int>(x - static_cast<std::int64_t>(home.x / 256)) + kTileRadius;
  const auto dy = static_cast<int>(y - static_cast<std::int64_t>(home.y / 256)) + kTileRadius;
  return {20 + 30 * dx, 40 + 30 * dy, 220};
}

// The tile file's tiles: every tile within kTileRadius of home's.
inline std::vector<tile_fixtures::Tile> Tiles() {
  const GlobalPixel home = Project(kHomeLatitude, kHomeLongitude);
  const auto homeX = static_cast<std::int64_t>(home.x / 256);
  const auto homeY = static_cast<std::int64_t>(home.y / 256);
  std::vector<tile_fixtures::Tile> tiles;
  for (std::int64_t y = homeY - kTileRadius; y <= homeY + kTileRadius; ++y) {
    for (std::int64_t x = homeX - kTileRadius; x <= homeX + kTileRadius; ++x) {
      const Rgb c = TileColour(x, y);
      tiles.push_back({{kZoom, x, y},
                       map_service::SolidTilePng(static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                                 static_cast<std::uint8_t>(c.b))});
    }
  }
  return tiles;
}

inline GlobalPixel Origin(const GlobalPixel& centre, int width, int height) {
  return web_mercator::ViewOrigin(centre, width, height);
}

// A view's pixel at (x, y).
using PixelReader = std::function<Rgb(int x, int y)>;

struct Placement {
  int checked = 0;
  int misplaced = 0;
};

// Samples of the view away from tile edges, the controls and the pin: how many
// show a colour other than their tile's.
inline Placement TilesInPlace(const PixelReader& at, int width, int height, const GlobalPixel& origin,
                              const GlobalPixel& pin, std::ostream* report = nullptr) {
  Placement placement;
  for (int y = 6; y < height - 6; y += 23) {
    for (int x = 6; x < width - 6; x += 23) {
      const bool zoomControl = x < 60 && y < 90;
      const bool attribution = x > 150 && y > height - 24;
      const bool nearPin =
          std::abs(x - (pin.x - origin.x)) < 24 && y > pin.y - origin.y - 48 && y < pin.y - origin.y + 6;
      const double gx = origin.x + x + 0.5;
      const double gy = origin.y + y + 0.5;
      const bool nearEdge = std::fmod(gx, 256.0) < 3 || std::fmod(gx, 256.0) > 253 || std::fmod(gy, 256.0) < 3 ||
                            std::fmod(gy, 256.0) > 253;
      if (zoomControl || attribution || nearPin || nearEdge) continue;
      const Rgb expected = TileColour(static_cast<std::int64_t>(gx / 256), static_cast<std::int64_t>(gy / 256));
      ++placement.checked;
      if (!Near(at(x, y), expected, 3)) {
        ++placement.misplaced;
        if (report) *report << "at (" << x << ", " << y << "): " << at(x, y) << ", expected " << expected << "\n";
      }
    }
  }
  return placement;
}

// The pin's body and its white dot stand just above the place it marks.
inline bool PinAt(const PixelReader& at, int x, int y) {
  return Near(at(x, y - 12), Rgb{0xe5, 0x39, 0x35}, 12) && Near(at(x, y - 25), Rgb{255, 255, 255}, 12);
}

}  // namespace solid_tile_map
