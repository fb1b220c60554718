#pragma once

#include "platform/map_service_address.h"

namespace platform::gtk {

// The map service as the map's module hands it over: it runs until deleted.
class RunningMapService {
 public:
  virtual ~RunningMapService() = default;
  virtual MapServiceAddress Address() const = 0;
  virtual void PublishJourney(int id, std::string geojson) = 0;
};

}  // namespace platform::gtk
