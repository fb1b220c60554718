// The desktop backend's part in the map: WebKit browsers, the player's own map
// service and the user's runtime folder.
#include <glib.h>

#include <iostream>
#include <stdexcept>

#include "platform/gtk/gtk_backend.h"
#include "platform/gtk/gtk_native_window.h"
#include "platform/gtk/map_module.h"

namespace platform::gtk {

GtkBackend::GtkBackend(DesktopOptions options) : options_(std::move(options)) {}

GtkBackend::~GtkBackend() = default;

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
  // Without the service the pages ask port 0, where nothing answers.
  if (!mapService_) return {"127.0.0.1:0", ""};
  return mapService_->Address();
}

std::string GtkBackend::UserRuntimeFolder() { return g_get_user_runtime_dir(); }

}  // namespace platform::gtk
