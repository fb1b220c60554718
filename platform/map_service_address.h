#pragma once

#include <string>

namespace platform {

// Where map pages load their map script from: the player's own map service,
// running on this computer for as long as the program runs.
struct MapServiceAddress {
  std::string host;  // "127.0.0.1:PORT"; empty when no service runs
  std::string key;   // the access key every request must carry
  // The service has tiles of its own, from an offline tile file or its tile
  // cache, so a map shows something without a network.
  bool offlineTiles = false;

  // Whether a service answers at this address: without its module, or when it
  // cannot start, none does (the reason is said once on the error stream).
  bool Runs() const { return !host.empty(); }
};

// The map service's address; the service starts on the first call.
MapServiceAddress MapService();

// The service answers `geojson` as journey `id` from now on, at
// http://HOST/journeys/ID.geojson?key=KEY, to the pages' script (which knows
// that address); the last few journeys published are kept.
void PublishMapJourney(int id, std::string geojson);

}  // namespace platform
