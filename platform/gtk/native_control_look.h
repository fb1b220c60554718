#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/raster/bitmap.h"

namespace platform::gtk {

// The style sheets of the edits and drop-down boxes: no background or frame of
// their own (the skin under them shows), the text in `text`, dimmed when disabled.
std::string EditCss(Colour text);
std::string DropDownCss(Colour text);

// Gives a widget and every widget inside it, its internal ones too, the style.
void StyleWidgetTree(GtkWidget* widget, GtkStyleProvider* style);

}  // namespace platform::gtk
