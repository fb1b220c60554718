#pragma once

#include <gtk/gtk.h>

#include "platform/geometry.h"
#include "platform/window.h"

namespace platform::gtk {

// Connects a top-level GtkWindow's input and window-manager signals to the
// window events of `window`: the left button, motion and leave with screen
// coordinates and the window under the pointer, keys, close requests, moves and
// minimising.
void ConnectTopLevelEvents(GtkWidget* toplevel, Window& window);
void DisconnectTopLevelEvents(GtkWidget* toplevel, Window& window);

// Which keys pressed while a native widget has GTK's focus go through the
// program's key processing to the focused window instead of the widget: all of
// them (a list), or the dialog keys Enter, Escape and Tab only (an edit, which
// takes the characters and its editing keys itself). Widgets not routed take
// all their keys themselves.
enum class KeyRoute { AllKeys, DialogKeys };
void RouteKeysThroughWindows(GtkWidget* widget, KeyRoute route = KeyRoute::AllKeys);

// The topmost showing window of `topLevel` (itself or a descendant) at a screen
// point, or null when the point lies outside it.
Window* WindowAt(Window& topLevel, Point screen);

}  // namespace platform::gtk
