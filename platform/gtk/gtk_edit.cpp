#include "platform/gtk/gtk_edit.h"

#include <algorithm>
#include <stdexcept>

#include "platform/gtk/gtk_native_window.h"
#include "platform/gtk/native_control_look.h"

namespace platform::gtk {

GtkEdit::GtkEdit(Window& parent, Rect bounds, int controlId, EditStyle style) : style_(style) {
  if (GtkNativeWindow::Of(parent) == nullptr) throw std::logic_error("an edit needs a created parent window");
  host_.CreateChild(parent, bounds, controlId, true);
  GtkNativeWindow* native = GtkNativeWindow::Of(host_);

  entry_ = GTK_ENTRY(gtk_entry_new());
  g_object_ref_sink(entry_);
  gtk_entry_set_has_frame(entry_, FALSE);
  if (style.password) {
    gtk_entry_set_visibility(entry_, FALSE);
    gtk_entry_set_invisible_char(entry_, '*');
  }
  css_ = gtk_css_provider_new();
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(entry_)), GTK_STYLE_PROVIDER(css_),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  SetTextColour(Rgb(0, 0, 0));

  insertHandler_ = g_signal_connect(entry_, "insert-text", G_CALLBACK(OnInsertText), this);
  g_signal_connect(entry_, "button-press-event", G_CALLBACK(OnButtonPressed), this);
  g_signal_connect_after(entry_, "grab-focus", G_CALLBACK(AfterFocusGrab), this);
  g_signal_connect(entry_, "destroy", G_CALLBACK(OnDestroyed), this);

  gtk_fixed_put(GTK_FIXED(native->Widget()), GTK_WIDGET(entry_), 0, 0);
  gtk_widget_set_size_request(GTK_WIDGET(entry_), std::max(bounds.width, 0), std::max(bounds.height, 0));
  gtk_widget_show(GTK_WIDGET(entry_));
  native->SetKeyboardWidget(GTK_WIDGET(entry_), KeyRoute::DialogKeys);
}

GtkEdit::~GtkEdit() {
  if (!widgetsGone_) {
    g_signal_handlers_disconnect_by_data(entry_, this);
    gtk_widget_destroy(GTK_WIDGET(entry_));
  }
  g_object_unref(entry_);
  g_object_unref(css_);
}

void GtkEdit::OnDestroyed(GtkWidget*, gpointer self) { static_cast<GtkEdit*>(self)->widgetsGone_ = true; }

void GtkEdit::Move(Rect bounds) {
  host_.Move(bounds);
  if (!widgetsGone_)
    gtk_widget_set_size_request(GTK_WIDGET(entry_), std::max(bounds.width, 0), std::max(bounds.height, 0));
}

void GtkEdit::SetText(const std::string& utf8) {
  if (widgetsGone_) return;
  // GTK shows UTF-8 only; a stray byte must not blank the text.
  gchar* valid = g_utf8_make_valid(utf8.c_str(), static_cast<gssize>(utf8.size()));
  g_signal_handler_block(entry_, insertHandler_);
  gtk_entry_set_text(entry_, valid);
  g_signal_handler_unblock(entry_, insertHandler_);
  g_free(valid);
}

std::string GtkEdit::Text() const { return widgetsGone_ ? std::string() : gtk_entry_get_text(entry_); }

void GtkEdit::SetTextColour(Colour colour) {
  gtk_css_provider_load_from_data(css_, EditCss(colour).c_str(), -1, nullptr);
}

// What the user inserts (typing, pasting) is held to the digits and the limit.
void GtkEdit::OnInsertText(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer self) {
  auto* edit = static_cast<GtkEdit*>(self);
  glong room = G_MAXLONG;
  if (edit->limit_ > 0) room = std::max<glong>(edit->limit_ - g_utf8_strlen(gtk_entry_get_text(edit->entry_), -1), 0);
  std::string kept;
  const gchar* end = text + (length < 0 ? std::char_traits<char>::length(text) : static_cast<std::size_t>(length));
  for (const gchar* p = text; p < end && room > 0; p = g_utf8_next_char(p)) {
    gunichar c = g_utf8_get_char(p);
    if (edit->style_.digitsOnly && !(c >= '0' && c <= '9')) continue;
    kept.append(p, g_utf8_next_char(p) - p);
    --room;
  }
  if (kept.size() == static_cast<std::size_t>(end - text)) return;
  g_signal_stop_emission_by_name(editable, "insert-text");
  if (kept.empty()) return;
  g_signal_handler_block(editable, edit->insertHandler_);
  gtk_editable_insert_text(editable, kept.c_str(), static_cast<gint>(kept.size()), position);
  g_signal_handler_unblock(editable, edit->insertHandler_);
}

gboolean GtkEdit::OnButtonPressed(GtkWidget*, GdkEventButton* event, gpointer self) {
  if (event->button == GDK_BUTTON_PRIMARY && event->type == GDK_BUTTON_PRESS)
    static_cast<GtkEdit*>(self)->host_.SetFocus();
  return FALSE;  // GTK puts the caret where the press was
}

// Taking the focus selects no text: the caret stands at the end.
void GtkEdit::AfterFocusGrab(GtkWidget*, gpointer self) {
  gtk_editable_set_position(GTK_EDITABLE(static_cast<GtkEdit*>(self)->entry_), -1);
}

}  // namespace platform::gtk
