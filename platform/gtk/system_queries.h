#pragma once

#include <optional>
#include <string>

#include "platform/geometry.h"

namespace platform::gtk {

// The running program's full path, from /proc/self/exe (any length); empty when unreadable.
std::string RunningProgramPath();
// Online when GIO's network monitor reports full connectivity.
bool NetworkFullyConnected();
// The application's name for people (`name`); GLib's program name and the
// window class are its application id.
void NameApplication(const std::string& name);
// The work area of the monitor nearest to the middle of `bounds`; none without a display.
std::optional<Rect> MonitorWorkArea(Rect bounds);

}  // namespace platform::gtk
