/*
 * Fits a route into a page frame on a Web Mercator grid and paints that frame from map tiles.
 * ViewOfRoute picks the centre and the closest whole zoom at which the route's bounding box fits.
 * OffsetInView places any position relative to that centre in page points, and DrawRouteMap
 * samples tiles into a bitmap for the same view, so a line drawn with OffsetInView lands on the
 * picture. DrawRouteMap tries each zoom level from the view's own zoom down to three levels
 * coarser and draws the first level that returns a tile.
 */
#include "evidence/report_map.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

namespace {

constexpr double kTileSize = 256;
constexpr int kCoarserLevels = 3;
constexpr platform::Colour kNoTile = platform::Rgb(0xE0, 0xE0, 0xE0);

// Web Mercator, in units of the world's width.
double MercatorX(double longitude) { return (longitude + 180.0) / 360.0; }
double MercatorY(double latitude) {
  // Clamping to ±85° keeps the logarithm finite near the poles; y grows southward from about 0 at
  // the top to about 1 at the bottom.
  const double clamped = std::clamp(latitude, -85.0, 85.0) * std::numbers::pi / 180.0;
  return (1.0 - std::log(std::tan(clamped) + 1.0 / std::cos(clamped)) / std::numbers::pi) / 2.0;
}

// The world's width is 256·2^zoom pixels, halved by kMapPixelsPerPoint; zoom 10 gives 256·1024/2 =
// 131072 points.
double WorldPoints(int zoom) { return kTileSize * std::ldexp(1.0, zoom) / kMapPixelsPerPoint; }

}  // namespace

RouteView ViewOfRoute(const std::vector<GeoPosition>& route, double width, double height, double inset) {
  RouteView view;
  if (route.empty()) return view;
  double minX = 1, maxX = 0, minY = 1, maxY = 0;
  for (const GeoPosition& p : route) {
    minX = std::min(minX, MercatorX(p.longitude)), maxX = std::max(maxX, MercatorX(p.longitude));
    minY = std::min(minY, MercatorY(p.latitude)), maxY = std::max(maxY, MercatorY(p.latitude));
  }
  view.centreX = (minX + maxX) / 2, view.centreY = (minY + maxY) / 2;
  // This is the points per world width that the tighter axis allows, at least 1; 1e-12 keeps a
  // single point finite. Example: an extent of 0.001 across a 200-point frame with 16-point insets
  // allows 168/0.001 = 168000, so zoom 10 (131072) fits and zoom 11 (262144) does not.
  const double room = std::max(1.0, std::min((width - 2 * inset) / std::max(maxX - minX, 1e-12),
                                             (height - 2 * inset) / std::max(maxY - minY, 1e-12)));
  view.zoom = kMostMapZoom;
  while (view.zoom > 0 && WorldPoints(view.zoom) > room) --view.zoom;
  view.pointsPerWorld = WorldPoints(view.zoom);
  return view;
}

PagePoint OffsetInView(const RouteView& view, const GeoPosition& place) {
  return {(MercatorX(place.longitude) - view.centreX) * view.pointsPerWorld,
          (MercatorY(place.latitude) - view.centreY) * view.pointsPerWorld};
}

std::optional<RouteMap> DrawRouteMap(platform::MapTileSource& tiles, const RouteView& view, double width,
                                     double height) {
  const int columns = static_cast<int>(std::lround(width * kMapPixelsPerPoint));
  const int rows = static_cast<int>(std::lround(height * kMapPixelsPerPoint));
  if (columns <= 0 || rows <= 0) return std::nullopt;
  // The picture's top-left corner in pixels of the world at the view's zoom.
  const double worldPixels = kTileSize * std::ldexp(1.0, view.zoom);
  const double left = view.centreX * worldPixels - columns / 2.0;
  const double top = view.centreY * worldPixels - rows / 2.0;

  for (int zoom = view.zoom; zoom >= std::max(0, view.zoom - kCoarserLevels); --zoom) {
    // A tile of this level spans `span` pixels of the picture.
    const double span = kTileSize * std::ldexp(1.0, view.zoom - zoom);
    const long long count = 1LL << zoom;
    const long long firstRow = std::max(0LL, static_cast<long long>(std::floor(top / span)));
    const long long lastRow = std::min(count - 1, static_cast<long long>(std::floor((top + rows - 1) / span)));
    // Rows are clamped to the world because nothing lies north or south of it. Columns are not
    // clamped; they wrap by modulo, so a frame crossing the 180th meridian fetches tiles from the
    // other side (x = -1 with 8 columns gives 7). The x - firstColumn < count test asks for each
    // column at most once.
    const long long firstColumn = static_cast<long long>(std::floor(left / span));
    const long long lastColumn = static_cast<long long>(std::floor((left + columns - 1) / span));
    std::vector<platform::MapTileName> names;
    for (long long y = firstRow; y <= lastRow; ++y)
      for (long long x = firstColumn; x <= lastColumn && x - firstColumn < count; ++x)
        names.push_back({zoom, ((x % count) + count) % count, y});
    if (names.empty()) continue;
    std::vector<std::optional<platform::Bitmap>> found = tiles.Tiles(names);
    std::map<std::pair<long long, long long>, const platform::Bitmap*> byPlace;
    for (std::size_t i = 0; i < names.size() && i < found.size(); ++i)
      if (found[i] && !found[i]->Empty()) byPlace[{names[i].x, names[i].y}] = &*found[i];
    if (byPlace.empty()) continue;

    RouteMap map;
    map.picture = platform::Bitmap(columns, rows, kNoTile);
    for (int row = 0; row < rows; ++row) {
      // Each pixel is sampled at its centre; at a coarser level a tile covers span pixels and is
      // enlarged by nearest-pixel sampling.
      const double worldY = top + row + 0.5;
      const long long tileY = static_cast<long long>(std::floor(worldY / span));
      for (int column = 0; column < columns; ++column) {
        const double worldX = left + column + 0.5;
        const long long tileX = static_cast<long long>(std::floor(worldX / span));
        const auto tile = byPlace.find({((tileX % count) + count) % count, tileY});
        if (tile == byPlace.end()) continue;
        const platform::Bitmap& picture = *tile->second;
        // The place inside the tile is scaled to the tile bitmap's own size, and clamping covers
        // rounding at its right and bottom edges.
        const int x = std::clamp(static_cast<int>((worldX / span - tileX) * picture.Width()), 0, picture.Width() - 1);
        const int y = std::clamp(static_cast<int>((worldY / span - tileY) * picture.Height()), 0, picture.Height() - 1);
        map.picture.SetPixel(column, row, picture.Pixel(x, y));
      }
    }
    // Only this level is drawn, and places it lacks stay grey.
    map.attribution = tiles.Attribution();
    return map;
  }
  return std::nullopt;
}
