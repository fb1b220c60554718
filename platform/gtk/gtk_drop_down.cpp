#include "platform/gtk/gtk_drop_down.h"

#include <algorithm>
#include <stdexcept>

#include "platform/drop_down_navigation.h"
#include "platform/gtk/gtk_native_window.h"
#include "platform/gtk/native_control_look.h"

namespace platform::gtk {

namespace {

// The combo box's own button, which takes its focus, wherever it lies inside.
void FindButton(GtkWidget* widget, gpointer found) {
  auto** button = static_cast<GtkWidget**>(found);
  if (*button != nullptr) return;
  if (GTK_IS_BUTTON(widget)) {
    *button = widget;
  } else if (GTK_IS_CONTAINER(widget)) {
    gtk_container_forall(GTK_CONTAINER(widget), FindButton, found);
  }
}

}  // namespace

GtkDropDown::GtkDropDown(Window& parent, Rect bounds, int controlId) {
  if (GtkNativeWindow::Of(parent) == nullptr) throw std::logic_error("a drop-down list needs a created parent window");
  host_.CreateChild(parent, bounds, controlId, true);
  GtkNativeWindow* native = GtkNativeWindow::Of(host_);

  combo_ = GTK_COMBO_BOX(gtk_combo_box_text_new());
  g_object_ref_sink(combo_);
  css_ = gtk_css_provider_new();
  StyleWidgetTree(GTK_WIDGET(combo_), GTK_STYLE_PROVIDER(css_));
  SetTextColour(Rgb(0, 0, 0));
  g_signal_connect(combo_, "notify::popup-shown", G_CALLBACK(OnPopupShown), this);
  g_signal_connect(combo_, "destroy", G_CALLBACK(OnDestroyed), this);

  gtk_fixed_put(GTK_FIXED(native->Widget()), GTK_WIDGET(combo_), 0, 0);
  gtk_widget_set_size_request(GTK_WIDGET(combo_), std::max(bounds.width, 0), std::max(bounds.height, 0));
  gtk_widget_show(GTK_WIDGET(combo_));
  GtkWidget* button = nullptr;
  gtk_container_forall(GTK_CONTAINER(combo_), FindButton, &button);
  native->SetKeyboardWidget(button != nullptr ? button : GTK_WIDGET(combo_));
}

GtkDropDown::~GtkDropDown() {
  if (!widgetsGone_) {
    g_signal_handlers_disconnect_by_data(combo_, this);
    gtk_widget_destroy(GTK_WIDGET(combo_));
  }
  g_object_unref(combo_);
  g_object_unref(css_);
}

void GtkDropDown::OnDestroyed(GtkWidget*, gpointer self) { static_cast<GtkDropDown*>(self)->widgetsGone_ = true; }

void GtkDropDown::Move(Rect bounds) {
  host_.Move(bounds);
  if (!widgetsGone_)
    gtk_widget_set_size_request(GTK_WIDGET(combo_), std::max(bounds.width, 0), std::max(bounds.height, 0));
}

void GtkDropDown::AddString(const std::string& utf8) {
  if (widgetsGone_) return;
  gchar* valid = g_utf8_make_valid(utf8.c_str(), static_cast<gssize>(utf8.size()));
  gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo_), valid);
  g_free(valid);
  ++count_;
}

std::string GtkDropDown::Text(int item) const {
  if (widgetsGone_ || item < 0 || item >= count_) return {};
  GtkTreeModel* model = gtk_combo_box_get_model(combo_);
  GtkTreeIter iter;
  if (!gtk_tree_model_iter_nth_child(model, &iter, nullptr, item)) return {};
  gchar* text = nullptr;
  gtk_tree_model_get(model, &iter, gtk_combo_box_get_entry_text_column(combo_), &text, -1);
  std::string out = text != nullptr ? text : "";
  g_free(text);
  return out;
}

void GtkDropDown::SetCurSel(int item) {
  if (!widgetsGone_) gtk_combo_box_set_active(combo_, item >= 0 && item < count_ ? item : -1);
}

int GtkDropDown::GetCurSel() const { return widgetsGone_ ? -1 : gtk_combo_box_get_active(combo_); }

bool GtkDropDown::IsDroppedDown() const {
  gboolean shown = FALSE;
  if (!widgetsGone_) g_object_get(combo_, "popup-shown", &shown, nullptr);
  return shown;
}

void GtkDropDown::SetTextColour(Colour colour) {
  gtk_css_provider_load_from_data(css_, DropDownCss(colour).c_str(), -1, nullptr);
}

void GtkDropDown::OnPopupShown(GObject*, GParamSpec*, gpointer self) {
  auto* dropDown = static_cast<GtkDropDown*>(self);
  if (dropDown->IsDroppedDown()) dropDown->host_.SetFocus();
}

void GtkDropDown::HostWindow::OnKeyDown(Key key) {
  if (std::optional<int> item = ItemForDropDownKey(key, owner_.GetCurSel(), owner_.Count())) owner_.SetCurSel(*item);
}

}  // namespace platform::gtk
