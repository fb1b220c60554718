#include "platform/gtk/system_queries.h"

#include <gdk/gdk.h>
#include <gio/gio.h>

#include <filesystem>
#include <system_error>

#include "platform/program_identity.h"

namespace platform::gtk {

std::string RunningProgramPath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

bool NetworkFullyConnected() {
  GNetworkMonitor* monitor = g_network_monitor_get_default();
  return monitor != nullptr && g_network_monitor_get_connectivity(monitor) == G_NETWORK_CONNECTIVITY_FULL;
}

void NameApplication(const std::string& name) {
  // The program's name is the application id: Wayland gives it to the
  // compositor as the window's app id, X as the class of every window
  // (WM_CLASS), and both find the desktop entry and icon of that name.
  g_set_prgname(ApplicationId());
  gdk_set_program_class(ApplicationId());
  g_set_application_name(name.c_str());
}

std::optional<Rect> MonitorWorkArea(Rect bounds) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return std::nullopt;
  GdkMonitor* monitor =
      gdk_display_get_monitor_at_point(display, bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
  if (monitor == nullptr) return std::nullopt;
  GdkRectangle area{};
  gdk_monitor_get_workarea(monitor, &area);
  return Rect{area.x, area.y, area.width, area.height};
}

}  // namespace platform::gtk
