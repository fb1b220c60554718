/*
 * Puts a GTK widget into a host child window: the constructor creates the host under `parent`,
 * sinks the widget's floating reference, and places the widget at the host widget's origin, sized
 * to `bounds`. A destroy handler records when GTK destroys the widget first; after that, Move and
 * the destructor leave it alone and only drop the reference.
 */
#include "platform/gtk/hosted_widget.h"

#include <algorithm>
#include <stdexcept>

#include "platform/gtk/gtk_native_window.h"

namespace platform::gtk {

namespace {

void SizeTo(GtkWidget* widget, Rect bounds) {
  // Negative sizes are clamped to 0, since GTK would read -1 as "natural size".
  gtk_widget_set_size_request(widget, std::max(bounds.width, 0), std::max(bounds.height, 0));
}

}  // namespace

HostedWidget::HostedWidget(Window& host, Window& parent, Rect bounds, int controlId, GtkWidget* widget, void* owner)
    : host_(host), widget_(widget), owner_(owner) {
  if (GtkNativeWindow::Of(parent) == nullptr) throw std::logic_error("a native control needs a created parent window");
  g_object_ref_sink(widget_);
  host_.CreateChild(parent, bounds, controlId, true);
  g_signal_connect(widget_, "destroy", G_CALLBACK(OnDestroyed), this);
  gtk_fixed_put(GTK_FIXED(GtkNativeWindow::Of(host_)->Widget()), widget_, 0, 0);
  SizeTo(widget_, bounds);
  gtk_widget_show(widget_);
}

HostedWidget::~HostedWidget() {
  if (!gone_) {
    g_signal_handlers_disconnect_by_data(widget_, owner_);
    g_signal_handlers_disconnect_by_data(widget_, this);
    gtk_widget_destroy(widget_);
  }
  g_object_unref(widget_);
}

void HostedWidget::OnDestroyed(GtkWidget*, gpointer self) { static_cast<HostedWidget*>(self)->gone_ = true; }

void HostedWidget::Move(Rect bounds) {
  host_.Move(bounds);
  if (!gone_) SizeTo(widget_, bounds);
}

}  // namespace platform::gtk
