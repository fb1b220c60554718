// The map module's entry for the map service (map_module.h).
#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <utility>

#include "platform/gtk/map_tile_bytes.h"
#include "platform/gtk/running_map_service.h"
#include "platform/map_service/map_service.h"
#include "platform/map_service/tile_sources.h"

namespace {

// Adapts the owned map_service::MapService to the RunningMapService the player uses; the service
// lives as long as this object.
class ModuleMapService final : public platform::gtk::RunningMapService {
 public:
  explicit ModuleMapService(std::unique_ptr<map_service::MapService> service) : service_(std::move(service)) {}
  platform::MapServiceAddress Address() const override {
    // The address is assembled from the service's script host, key and whether it serves offline
    // tiles.
    return {service_->ScriptHost(), service_->Key(), service_->ServesOffline()};
  }
  void PublishJourney(int id, std::string geojson) override { service_->PublishJourney(id, std::move(geojson)); }

 private:
  std::unique_ptr<map_service::MapService> service_;
};

// The tile server's answers are waited for this long at most.
constexpr std::chrono::seconds kLongestTileWait{8};

// Owns the tile sources built from `settings`; their warnings go to the error stream.
class ModuleMapTiles final : public platform::gtk::MapTileBytes {
 public:
  explicit ModuleMapTiles(const map_service::MapSettings& settings) : sources_(settings, std::cerr) {}
  std::vector<std::optional<std::string>> Tiles(const std::vector<platform::MapTileName>& tiles,
                                                bool online) override {
    std::vector<map_service::TileAddress> addresses;
    // Names are converted in order, so the answers line up with the tiles asked.
    for (const platform::MapTileName& tile : tiles) addresses.push_back({tile.zoom, tile.x, tile.y});
    // Each request waits at most kLongestTileWait for the tile server.
    return sources_.Tiles(addresses, online, kLongestTileWait);
  }
  // The attribution of the settings the sources were built with.
  std::string Attribution() const override { return sources_.Settings().attribution; }

 private:
  map_service::TileSources sources_;
};

}  // namespace

// A new running service, owned by the caller; null when it cannot run.
extern "C" __attribute__((visibility("default"))) platform::gtk::RunningMapService* zelvik_map_service_start(
    const char* offlineTileFile) {
  // Any std::exception is caught here, so the caller sees only null and the reason on the error
  // stream.
  try {
    // A null name is passed as an empty one; a service that does not start gives null.
    auto service = map_service::MapService::StartForUser(offlineTileFile != nullptr ? offlineTileFile : "", std::cerr);
    return service ? new ModuleMapService(std::move(service)) : nullptr;
  } catch (const std::exception& error) {
    std::cerr << "zelvik-player: the map service cannot run: " << error.what() << '\n';
    return nullptr;
  }
}

// The user's tile sources, owned by the caller; null when they cannot be opened.
extern "C" __attribute__((visibility("default"))) platform::gtk::MapTileBytes* zelvik_map_tiles_open(
    const char* offlineTileFile) {
  try {
    // The user's settings file; its warnings go to the error stream.
    map_service::MapSettings settings =
        map_service::LoadMapSettings(map_service::DefaultMapSettingsFile(), std::cerr);
    // Only a non-empty name replaces the user's offline tile file; null or "" keeps theirs.
    if (offlineTileFile != nullptr && *offlineTileFile != '\0') settings.offlineTileFile = offlineTileFile;
    return new ModuleMapTiles(settings);
  } catch (const std::exception& error) {
    std::cerr << "zelvik-player: the map's tiles cannot be read: " << error.what() << '\n';
    return nullptr;
  }
}
