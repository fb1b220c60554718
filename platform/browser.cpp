/*
 * Map functions that pass straight through to the installed backend: a new browser, where the map
 * service is, and a journey's GeoJSON handed on under its id.
 */
#include "platform/browser.h"

#include "platform/backend.h"
#include "platform/map_service_address.h"

namespace platform {

std::unique_ptr<Browser> CreateBrowser(Window& parent, Rect bounds) {
  return CurrentBackend().CreateBrowser(parent, bounds);
}

MapServiceAddress MapService() { return CurrentBackend().MapServiceLocation(); }

void PublishMapJourney(int id, std::string geojson) { CurrentBackend().PublishMapJourney(id, std::move(geojson)); }

}  // namespace platform
