/*
 * Builds a drop-down list from a GtkComboBoxText placed in a host window of its own. The combo's
 * widget tree is styled through one CSS provider, which SetTextColour reloads, and the combo's
 * inner button, or the combo itself when none is found, is handed to the host's native window as
 * the widget that takes the keyboard. count_ grows with each AddString and bounds Text and
 * SetCurSel. Opening the popup gives the host the program's focus, and keys that reach the host
 * choose an item through the shared drop-down key rules.
 */
#include "platform/gtk/gtk_drop_down.h"

#include "platform/drop_down_navigation.h"
#include "platform/gtk/gtk_native_window.h"
#include "platform/gtk/native_control_look.h"

namespace platform::gtk {

namespace {

// The combo box's own button, which takes its focus, wherever it lies inside.
void FindButton(GtkWidget* widget, gpointer found) {
  auto** button = static_cast<GtkWidget**>(found);
  // The first button found, depth first, wins; later siblings and their children are skipped.
  if (*button != nullptr) return;
  if (GTK_IS_BUTTON(widget)) {
    *button = widget;
  } else if (GTK_IS_CONTAINER(widget)) {
    // Forall, unlike foreach, also visits internal children, which is where the combo keeps its
    // own button.
    gtk_container_forall(GTK_CONTAINER(widget), FindButton, found);
  }
}

}  // namespace

GtkDropDown::GtkDropDown(Window& parent, Rect bounds, int controlId)
    : combo_(host_, parent, bounds, controlId, gtk_combo_box_text_new(), this) {
  css_ = gtk_css_provider_new();
  StyleWidgetTree(combo_.Get(), GTK_STYLE_PROVIDER(css_));
  // Black until the caller sets a colour; the provider must exist before any CSS is loaded into
  // it.
  SetTextColour(Rgb(0, 0, 0));
  g_signal_connect(combo_.Get(), "notify::popup-shown", G_CALLBACK(OnPopupShown), this);
  GtkWidget* button = nullptr;
  gtk_container_forall(GTK_CONTAINER(combo_.Get()), FindButton, &button);
  GtkNativeWindow::Of(host_)->SetKeyboardWidget(button != nullptr ? button : combo_.Get());
}

GtkDropDown::~GtkDropDown() { g_object_unref(css_); }

void GtkDropDown::AddString(const std::string& utf8) {
  if (combo_.Gone()) return;
  gchar* valid = g_utf8_make_valid(utf8.c_str(), static_cast<gssize>(utf8.size()));
  gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(combo_.Get()), valid);
  g_free(valid);
  ++count_;
}

std::string GtkDropDown::Text(int item) const {
  // Out of range gives an empty string, without asking the model.
  if (combo_.Gone() || item < 0 || item >= count_) return {};
  GtkTreeModel* model = gtk_combo_box_get_model(Combo());
  GtkTreeIter iter;
  if (!gtk_tree_model_iter_nth_child(model, &iter, nullptr, item)) return {};
  gchar* text = nullptr;
  gtk_tree_model_get(model, &iter, gtk_combo_box_get_entry_text_column(Combo()), &text, -1);
  std::string out = text != nullptr ? text : "";
  g_free(text);
  return out;
}

void GtkDropDown::SetCurSel(int item) {
  // Any item outside 0 to count_ - 1 clears the selection: with 3 items, SetCurSel(5) sets -1 and
  // the combo shows none.
  if (!combo_.Gone()) gtk_combo_box_set_active(Combo(), item >= 0 && item < count_ ? item : -1);
}

int GtkDropDown::GetCurSel() const { return combo_.Gone() ? -1 : gtk_combo_box_get_active(Combo()); }

bool GtkDropDown::IsDroppedDown() const {
  gboolean shown = FALSE;
  if (!combo_.Gone()) g_object_get(combo_.Get(), "popup-shown", &shown, nullptr);
  return shown;
}

void GtkDropDown::SetTextColour(Colour colour) {
  gtk_css_provider_load_from_data(css_, DropDownCss(colour).c_str(), -1, nullptr);
}

void GtkDropDown::OnPopupShown(GObject*, GParamSpec*, gpointer self) {
  auto* dropDown = static_cast<GtkDropDown*>(self);
  // The notification also comes when the list closes; only opening moves the focus.
  if (dropDown->IsDroppedDown()) dropDown->host_.SetFocus();
}

void GtkDropDown::HostWindow::OnKeyDown(Key key) {
  // Keys the rules do not handle give no item and leave the selection as it is.
  if (std::optional<int> item = ItemForDropDownKey(key, owner_.GetCurSel(), owner_.Count())) owner_.SetCurSel(*item);
}

}  // namespace platform::gtk
