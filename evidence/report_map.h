#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/map_tiles.h"
#include "platform/raster/bitmap.h"
#include "trips/telemetry.h"

// The street map behind the report's route: the map's own tiles, in Web
// Mercator at a whole zoom level, so that a tile's pixel is a pixel of the
// picture. The route and the picture share one view, so the line lies on its
// streets.

// Pixels of the map picture per point of the page.
inline constexpr double kMapPixelsPerPoint = 2;
// Room left around the route inside its frame, in points.
inline constexpr double kRouteInset = 16;
// Closer than this the tiles of most servers end.
inline constexpr int kMostMapZoom = 17;

struct RouteView {
  int zoom = 0;
  double centreX = 0;  // the frame's middle, in units of the world's width from its west and north edge
  double centreY = 0;
  double pointsPerWorld = 1;  // the world's width in points on the page
};

// The view that shows the whole route in a frame of `width` x `height` points
// with `inset` points to spare on each side, at the closest whole zoom.
RouteView ViewOfRoute(const std::vector<GeoPosition>& route, double width, double height, double inset);

// Where a place lies from the frame's middle, in points (x east, y south).
struct PagePoint {
  double x = 0, y = 0;
};
PagePoint OffsetInView(const RouteView& view, const GeoPosition& place);

struct RouteMap {
  platform::Bitmap picture;  // the whole frame, kMapPixelsPerPoint pixels per point
  std::string attribution;
};

// The frame's map from `tiles`: at the view's zoom or, where that has no tile,
// up to three levels coarser, enlarged. Places without a tile are grey; nothing
// when no tile of the frame is there.
std::optional<RouteMap> DrawRouteMap(platform::MapTileSource& tiles, const RouteView& view, double width,
                                     double height);
