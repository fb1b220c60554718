#pragma once

#include <iostream>
#include <map>
#include <vector>
#include <memory>
#include <optional>
#include <string>

#include "platform/map_service/map_settings.h"

typedef struct _SoupServer SoupServer;
typedef struct _SoupServerMessage SoupServerMessage;
typedef struct _GHashTable GHashTable;

namespace map_service {

class MbTilesReader;
class TileCache;
class TileFetcher;
struct TileAddress;

// The player's own map service: a small HTTP server on 127.0.0.1 that answers the
// map pages' script address with Leaflet and the map API the pages call, and the
// map's tiles from the offline tile file, the tile cache or the tile server. It
// runs in the GLib main context of the thread that starts it (the GTK main loop)
// and answers only requests that carry its access key, made anew at each start.
//
//   GET /maps?key=KEY                 the script (the pages add file=api&v=2)
//   GET /tiles/Z/X/Y.png?key=KEY      a tile: zoom 0 to 19, x and y on the map
//   GET /journeys/N.geojson?key=KEY   a journey the player published, as GeoJSON
class MapService {
 public:
  // Starts listening on a port the system picks. Problems with the tile sources
  // or Leaflet are said on `messages` (one line each; the service runs without
  // that source); nullptr only when the service cannot run at all. `messages`
  // must outlive the service.
  static std::unique_ptr<MapService> Start(const MapSettings& settings, std::ostream& messages = std::cerr);

  // Start with the user's key file (DefaultMapSettingsFile). A non-empty
  // `offlineTileFile`, as given on the command line, replaces the key file's.
  static std::unique_ptr<MapService> StartForUser(const std::string& offlineTileFile = {},
                                                  std::ostream& messages = std::cerr);

  ~MapService();
  MapService(const MapService&) = delete;
  MapService& operator=(const MapService&) = delete;

  int Port() const { return port_; }
  const std::string& Key() const { return key_; }
  // "127.0.0.1:PORT": the host part of the script address.
  std::string ScriptHost() const;
  // http://127.0.0.1:PORT/maps?file=api&v=2&key=KEY, as a browser asks for it
  // (a page's HTML source writes each & as &amp;).
  std::string ScriptUrl() const;
  // What the map asks for tiles: http://127.0.0.1:PORT/tiles/{z}/{x}/{y}.png?key=KEY
  std::string TileUrlTemplate() const;

  // Whether tiles can come without a network: an offline tile file, or a
  // tile cache that holds some.
  bool ServesOffline() const;

  // What /journeys/{id}.geojson answers, for ids as the player numbers them:
  // http://127.0.0.1:PORT/journeys/{id}.geojson?key=KEY
  std::string JourneyUrlTemplate() const;
  // Serves `geojson` as journey `id` from now on. The last few journeys
  // published are kept; an older one is forgotten (404).
  void PublishJourney(int id, std::string geojson);
  static constexpr std::size_t kKeptJourneys = 4;

  // The User-Agent the tile server sees: the player's name and version.
  static std::string UserAgent();

 private:
  MapService(const MapSettings& settings, std::ostream& messages);
  bool Listen();
  static void OnRequest(SoupServer* server, SoupServerMessage* message, const char* path, GHashTable* query,
                        void* self);
  void ServeTile(SoupServerMessage* message, const TileAddress& tile);
  void ServeJourney(SoupServerMessage* message, int id);

  MapSettings settings_;
  std::ostream& messages_;
  std::string key_;
  int port_ = 0;
  std::string script_;
  std::unique_ptr<MbTilesReader> offline_;
  std::unique_ptr<TileCache> cache_;
  bool cacheWriteFailed_ = false;
  bool offlineTileTooLargeSaid_ = false;  // the message on tiles too large is said once a run
  SoupServer* server_ = nullptr;
  std::unique_ptr<TileFetcher> fetcher_;
  std::map<int, std::string> journeys_;
  std::vector<int> journeyOrder_;  // oldest first
};

}  // namespace map_service
