#pragma once

#include <gtk/gtk.h>

#include <optional>
#include <string>

#include "platform/geometry.h"

namespace platform::gtk {

// A modal message dialog titled "ZelvikPlayer" with one OK button, transient for
// `parent` when there is one; returns once it is answered. It is centred on
// `over` (on the screen's work area without it) and kept inside the work area.
void RunMessageBox(GtkWindow* parent, std::optional<Rect> over, const std::string& text);

}  // namespace platform::gtk
