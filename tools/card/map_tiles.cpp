/*
 * Draws a small MBTiles file of raster tiles for the demo drives. PlannedRoutes turns each clip
 * that has a data file into the points of its planned GPS lines that carry a fix. WriteMapTiles
 * projects every point at each zoom from kMapMinZoom to kMapMaxZoom, gathers the tile under it
 * plus a margin into a sorted set and widens the drives' Area. Each tile is then painted with
 * cairo by DrawTile (land, a street grid over the area from zoom 13, then the routes) and stored
 * as PNG, with metadata taken from the area.
 */
#include "tools/card/map_tiles.h"

#include <cairo.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>
#include <stdexcept>
#include <system_error>

#include "platform/map_service/mbtiles.h"
#include "platform/map_service/tile_images.h"

namespace card {
namespace {

using map_service::TileAddress;

// Side of a tile in pixels; the whole map at zoom z is 256 × 2^z pixels on each side.
constexpr int kTileSize = 256;
// Side streets run on a grid of this many degrees.
constexpr double kBlockLatitude = 0.0024;
// 0.0024 degrees of latitude is about 267 m.
constexpr double kBlockLongitude = 0.0031;

struct Colour {
  double r, g, b;
};
// Colours are given as 0 to 255 bytes and scaled to cairo's 0 to 1 range.
constexpr Colour kLand{0xef / 255.0, 0xe9 / 255.0, 0xdf / 255.0};
constexpr Colour kStreet{1.0, 1.0, 1.0};
constexpr Colour kStreetEdge{0xd4 / 255.0, 0xcc / 255.0, 0xbe / 255.0};
constexpr Colour kRoad{0xfc / 255.0, 0xd6 / 255.0, 0x8a / 255.0};
constexpr Colour kRoadEdge{0xc9 / 255.0, 0x84 / 255.0, 0x2c / 255.0};

struct Pixel {
  double x, y;
};

// Web Mercator, in pixels of the whole map at `zoom`.
Pixel Project(const RoutePoint& point, int zoom) {
  // At zoom 12 `size` is 1048576, so longitude 0 falls at x 524288 and the equator at y 524288; y
  // grows southwards.
  const double size = static_cast<double>(kTileSize) * (1 << zoom);
  const double sinLat = std::sin(point.latitude * std::numbers::pi / 180.0);
  return {size * (point.longitude + 180.0) / 360.0,
          size * (0.5 - std::log((1 + sinLat) / (1 - sinLat)) / (4 * std::numbers::pi))};
}

// 3 × 1.45^(zoom − 12) gives 3 at zoom 12 and about 13.3 at zoom 16; streets are 1.7^(zoom − 13),
// so 1 at zoom 13 and about 4.9 at zoom 16.
double RoadWidth(int zoom) { return 3.0 * std::pow(1.45, zoom - kMapMinZoom); }       // 3 to 13 pixels
double StreetWidth(int zoom) { return zoom < 13 ? 0.0 : 1.0 * std::pow(1.7, zoom - 13); }  // none to 5

// True only when the whole text is a number, so an empty field of a line without a fix fails.
bool ParseDegrees(const std::string& text, double& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// Starts inverted so that the first Add sets both corners to that point; an Area given no points
// stays inverted.
struct Area {
  RoutePoint southWest{90, 180};
  RoutePoint northEast{-90, -180};
  void Add(const RoutePoint& p) {
    southWest = {std::min(southWest.latitude, p.latitude), std::min(southWest.longitude, p.longitude)};
    northEast = {std::max(northEast.latitude, p.latitude), std::max(northEast.longitude, p.longitude)};
  }
};

void SetColour(cairo_t* cr, const Colour& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Strokes the path twice: a darker edge, then the surface inside it.
void StrokeRoad(cairo_t* cr, double width, const Colour& surface, const Colour& edge) {
  SetColour(cr, edge);
  // The edge is stroked 2 pixels wider and the surface drawn over it, leaving a 1-pixel rim each
  // side; stroke_preserve keeps the path for the second stroke.
  cairo_set_line_width(cr, width + 2);
  cairo_stroke_preserve(cr);
  SetColour(cr, surface);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

std::string DrawTile(const TileAddress& tile, const std::vector<std::vector<RoutePoint>>& routes, const Area& area) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kTileSize, kTileSize);
  cairo_t* cr = cairo_create(surface);
  SetColour(cr, kLand);
  cairo_paint(cr);
  // Shifts whole-map pixels so the tile's top-left corner lands at 0,0; tile x 2100 moves
  // everything left by 537600. Anything outside 0 to 256 falls off the surface.
  cairo_translate(cr, -static_cast<double>(tile.x) * kTileSize, -static_cast<double>(tile.y) * kTileSize);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

  // A width of 0, below zoom 13, skips the street grid.
  if (const double width = StreetWidth(tile.zoom); width > 0) {
    // A grid of side streets over the drives' area, a block beyond it on each side.
    const double south = std::floor(area.southWest.latitude / kBlockLatitude - 1) * kBlockLatitude;
    const double north = std::ceil(area.northEast.latitude / kBlockLatitude + 1) * kBlockLatitude;
    const double west = std::floor(area.southWest.longitude / kBlockLongitude - 1) * kBlockLongitude;
    const double east = std::ceil(area.northEast.longitude / kBlockLongitude + 1) * kBlockLongitude;
    // The 1e-9 slack keeps the last line at `north` when repeated additions land just above it.
    for (double lat = south; lat <= north + 1e-9; lat += kBlockLatitude) {
      const Pixel from = Project({lat, west}, tile.zoom), to = Project({lat, east}, tile.zoom);
      cairo_move_to(cr, from.x, from.y);
      cairo_line_to(cr, to.x, to.y);
    }
    for (double lon = west; lon <= east + 1e-9; lon += kBlockLongitude) {
      const Pixel from = Project({south, lon}, tile.zoom), to = Project({north, lon}, tile.zoom);
      cairo_move_to(cr, from.x, from.y);
      cairo_line_to(cr, to.x, to.y);
    }
    StrokeRoad(cr, width, kStreet, kStreetEdge);
  }

  // Every route opens with move_to, so the routes become separate subpaths of one path and are
  // stroked in a single pass.
  for (const auto& route : routes) {
    for (std::size_t i = 0; i < route.size(); ++i) {
      const Pixel p = Project(route[i], tile.zoom);
      if (i == 0) cairo_move_to(cr, p.x, p.y);
      else cairo_line_to(cr, p.x, p.y);
    }
  }
  // Roads are stroked after the streets so they lie on top of them.
  StrokeRoad(cr, RoadWidth(tile.zoom), kRoad, kRoadEdge);

  // The context is destroyed before encoding so all drawing reaches the surface; the surface is
  // freed only after the PNG is made.
  cairo_destroy(cr);
  std::string png = map_service::EncodePng(surface);
  cairo_surface_destroy(surface);
  return png;
}

std::string Degrees(double value) {
  char text[32];
  // Six fixed decimals: -0.5 gives "-0.500000"; a value over 32 characters throws instead of being
  // cut.
  const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  if (result.ec != std::errc()) throw std::range_error("a planned position does not fit its field");
  return std::string(text, result.ptr);
}

}  // namespace

// Only clips with a data file count, and of their GPS lines only those with status 'A' whose two
// position texts both parse; a clip left with no point adds no route, so there may be fewer routes
// than clips.
std::vector<std::vector<RoutePoint>> PlannedRoutes(const std::vector<PlannedClip>& clips) {
  std::vector<std::vector<RoutePoint>> routes;
  for (const PlannedClip& clip : clips) {
    if (!clip.hasDataFile) continue;
    std::vector<RoutePoint> route;
    // The drive is planned again from the clip, so the points follow the same PlanDrive output the
    // data file is built from.
    for (const PlannedGps& gps : PlanDrive(clip.MakeDrive()).gps) {
      RoutePoint point;
      if (gps.status == 'A' && ParseDegrees(gps.latitudeText, point.latitude) &&
          ParseDegrees(gps.longitudeText, point.longitude)) {
        route.push_back(point);
      }
    }
    if (!route.empty()) routes.push_back(std::move(route));
  }
  return routes;
}

std::string WriteMapTiles(const std::string& path, const std::vector<PlannedClip>& clips, std::ostream& report) {
  const auto routes = PlannedRoutes(clips);
  Area area;
  std::set<TileAddress> tiles;
  for (const auto& route : routes) {
    for (const RoutePoint& point : route) {
      area.Add(point);
      for (int zoom = kMapMinZoom; zoom <= kMapMaxZoom; ++zoom) {
        const Pixel p = Project(point, zoom);
        // Truncating divides whole-map pixels into a tile column and row.
        const auto x = static_cast<std::int64_t>(p.x / kTileSize);
        const auto y = static_cast<std::int64_t>(p.y / kTileSize);
        // A margin of 2 adds a 5 × 5 block around each tile touched; the set merges the many
        // overlaps between neighbouring points and zooms.
        for (std::int64_t dy = -kMapTileMargin; dy <= kMapTileMargin; ++dy) {
          for (std::int64_t dx = -kMapTileMargin; dx <= kMapTileMargin; ++dx) tiles.insert({zoom, x + dx, y + dy});
        }
      }
    }
  }
  if (tiles.empty()) {  // drives too short to leave the tunnel: no map, and none of an earlier card
    std::error_code ignored;
    // A missing file is the usual case here, so the error is ignored.
    std::filesystem::remove(path, ignored);
    report << "  no map tiles: no drive has a position\n";
    return {};
  }

  // The midpoint of the bounds; the "center" entry adds zoom 14 after longitude and latitude.
  const RoutePoint centre{(area.southWest.latitude + area.northEast.latitude) / 2,
                          (area.southWest.longitude + area.northEast.longitude) / 2};
  const map_service::MbTilesMetadata metadata = {
      {"name", "Zelvik demo drives"},
      {"description", "The roads of the demo card's drives, drawn by zelvik-make-card"},
      {"attribution", "Zelvik demo map (drawn, not surveyed)"},
      {"type", "baselayer"},
      {"version", "1"},
      {"format", "png"},
      {"minzoom", std::to_string(kMapMinZoom)},
      {"maxzoom", std::to_string(kMapMaxZoom)},
      {"bounds", Degrees(area.southWest.longitude) + "," + Degrees(area.southWest.latitude) + "," +
                     Degrees(area.northEast.longitude) + "," + Degrees(area.northEast.latitude)},
      {"center", Degrees(centre.longitude) + "," + Degrees(centre.latitude) + ",14"},
  };
  std::string error;
  auto writer = map_service::MbTilesWriter::Create(path, metadata, error);
  if (!writer) return "cannot make " + path + ": " + error;
  // Tiles are drawn and written in the set's order; the first failed Put returns at once and
  // Finish is never called.
  for (const TileAddress& tile : tiles) {
    if (!writer->Put(tile, DrawTile(tile, routes, area))) return "cannot write a tile into " + path;
  }
  if (!writer->Finish(error)) return "cannot write " + path + ": " + error;
  report << "  " << kMapTilesFileName << "  " << tiles.size() << " map tiles of the drives, zoom " << kMapMinZoom
         << " to " << kMapMaxZoom << "\n";
  return {};
}

}  // namespace card
