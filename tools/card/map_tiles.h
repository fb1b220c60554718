#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/card/card_plan.h"

// A small offline tile file of the demo drives' area, drawn here: plain land, a
// few side streets and the roads the planned drives take, zoom 12 to 16, only
// the tiles around the roads. The player shows it in place of the online map.

namespace card {

inline constexpr const char* kMapTilesFileName = "map-tiles.mbtiles";
inline constexpr int kMapMinZoom = 12;
inline constexpr int kMapMaxZoom = 16;
// Tiles kept on each side of a tile the roads touch: enough for the larger map
// window centred anywhere on them.
inline constexpr int kMapTileMargin = 2;

struct RoutePoint {
  double latitude = 0;
  double longitude = 0;
};

// Each clip's drive as its GPS lines give it, seconds without a fix left out.
std::vector<std::vector<RoutePoint>> PlannedRoutes(const std::vector<PlannedClip>& clips);

// Writes the tile file of `clips`' drives to `path` (none when no drive has a
// position); says how many tiles on `report`. Gives the empty string on
// success, otherwise what went wrong.
std::string WriteMapTiles(const std::string& path, const std::vector<PlannedClip>& clips, std::ostream& report);

}  // namespace card
