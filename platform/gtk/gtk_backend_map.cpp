// The desktop backend's part in the map: WebKit browsers, the player's own map
// service and the user's runtime folder.
#include <gio/gio.h>
#include <glib.h>

#include <iostream>
#include <stdexcept>

#include "platform/gtk/gtk_backend.h"
#include "platform/gtk/gtk_native_window.h"
#include "platform/gtk/map_module.h"

namespace platform::gtk {

GtkBackend::GtkBackend(DesktopOptions options) : options_(std::move(options)) {}

GtkBackend::~GtkBackend() {
  if (networkSignal_ != 0) g_signal_handler_disconnect(g_network_monitor_get_default(), networkSignal_);
}

std::unique_ptr<Browser> GtkBackend::CreateBrowser(Window& parent, Rect bounds) {
  GtkNativeWindow* native = GtkNativeWindow::Of(parent);
  if (native == nullptr) throw std::logic_error("a browser needs a created parent window");
  return CreateWebKitBrowser(native->Widget(), bounds);
}

MapServiceAddress GtkBackend::MapServiceLocation() {
  if (!mapServiceStarted_) {
    mapServiceStarted_ = true;
    mapService_ = StartMapService(options_.offlineTileFile);
  }
  // No address: no page is written that would point nowhere.
  if (!mapService_) return {};
  return mapService_->Address();
}

void GtkBackend::PublishMapJourney(int id, std::string geojson) {
  MapServiceLocation();
  if (mapService_) mapService_->PublishJourney(id, std::move(geojson));
}

std::string GtkBackend::UserRuntimeFolder() { return g_get_user_runtime_dir(); }

}  // namespace platform::gtk
