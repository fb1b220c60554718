#pragma once

#include <cmath>
#include <numbers>

// A place on the map in pixels of the whole Web Mercator map at a zoom level,
// as the map's tiles and Leaflet place it.
namespace web_mercator {

struct GlobalPixel {
  double x = 0, y = 0;
};

inline GlobalPixel Project(double latitude, double longitude, int zoom) {
  const double scale = 256.0 * (1 << zoom);
  const double sinLat = std::sin(latitude * std::numbers::pi / 180.0);
  return {scale * (longitude + 180.0) / 360.0,
          scale * (0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * std::numbers::pi))};
}

// Where Leaflet puts the top left corner of a view of `width` x `height` centred on `centre`.
inline GlobalPixel ViewOrigin(const GlobalPixel& centre, int width, int height) {
  return {std::round(centre.x - width / 2.0), std::round(centre.y - height / 2.0)};
}

}  // namespace web_mercator
