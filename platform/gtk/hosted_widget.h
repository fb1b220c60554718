#pragma once

#include <gtk/gtk.h>

#include "platform/geometry.h"
#include "platform/window.h"

namespace platform::gtk {

// A native GTK widget filling the widget of a host window (an edit's entry, a
// drop-down's combo box). It keeps a reference of its own, so that it may
// outlive the host's widgets, which GTK destroys with the host's parent window;
// when it goes first, it destroys the widget, handlers of `owner` disconnected.
class HostedWidget {
 public:
  // Makes `host` a visible child of `parent` at `bounds`, then puts `widget`
  // (floating) in it and shows it.
  HostedWidget(Window& host, Window& parent, Rect bounds, int controlId, GtkWidget* widget, void* owner);
  ~HostedWidget();
  HostedWidget(const HostedWidget&) = delete;
  HostedWidget& operator=(const HostedWidget&) = delete;

  GtkWidget* Get() const { return widget_; }
  // GTK destroyed the widget already.
  bool Gone() const { return gone_; }
  // Moves the host and sizes the widget to it.
  void Move(Rect bounds);

 private:
  static void OnDestroyed(GtkWidget*, gpointer self);

  Window& host_;
  GtkWidget* widget_;
  void* owner_;
  bool gone_ = false;
};

}  // namespace platform::gtk
