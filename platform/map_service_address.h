#pragma once

#include <string>

namespace platform {

// Where map pages load their map script from: the player's own map service,
// running on this computer for as long as the program runs.
struct MapServiceAddress {
  std::string host;  // "127.0.0.1:PORT"
  std::string key;   // the access key every request must carry
};

// The map service's address; the service starts on the first call.
MapServiceAddress MapService();

}  // namespace platform
