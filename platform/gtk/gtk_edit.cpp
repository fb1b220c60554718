/*
 * Builds a one-line text field from a frameless GtkEntry inside a host window, showing '*' for
 * each character when the style asks for a password, coloured through a CSS provider of its own.
 * The entry is handed to the host's native window with dialog key routing. Every insertion the
 * user makes passes through OnInsertText, which drops non-digits for a digits-only style and cuts
 * the text at limit_ characters; SetText blocks that handler, so text set by the program is
 * neither filtered nor cut. A primary click gives the host the program's focus, and after any
 * focus grab the caret moves to the end.
 */
#include "platform/gtk/gtk_edit.h"

#include <algorithm>

#include "platform/gtk/gtk_native_window.h"
#include "platform/gtk/native_control_look.h"

namespace platform::gtk {

GtkEdit::GtkEdit(Window& parent, Rect bounds, int controlId, EditStyle style)
    : style_(style), entry_(host_, parent, bounds, controlId, gtk_entry_new(), this) {
  GtkEntry* entry = Entry();
  gtk_entry_set_has_frame(entry, FALSE);
  if (style.password) {
    gtk_entry_set_visibility(entry, FALSE);
    gtk_entry_set_invisible_char(entry, '*');
  }
  css_ = gtk_css_provider_new();
  gtk_style_context_add_provider(gtk_widget_get_style_context(GTK_WIDGET(entry)), GTK_STYLE_PROVIDER(css_),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  SetTextColour(Rgb(0, 0, 0));
  insertHandler_ = g_signal_connect(entry, "insert-text", G_CALLBACK(OnInsertText), this);
  g_signal_connect(entry, "button-press-event", G_CALLBACK(OnButtonPressed), this);
  g_signal_connect_after(entry, "grab-focus", G_CALLBACK(AfterFocusGrab), this);
  GtkNativeWindow::Of(host_)->SetKeyboardWidget(GTK_WIDGET(entry), KeyRoute::DialogKeys);
}

GtkEdit::~GtkEdit() { g_object_unref(css_); }

void GtkEdit::SetText(const std::string& utf8) {
  if (entry_.Gone()) return;
  // GTK shows UTF-8 only; a stray byte must not blank the text.
  gchar* valid = g_utf8_make_valid(utf8.c_str(), static_cast<gssize>(utf8.size()));
  // Blocked so that the program's own text skips the digit and length filter.
  g_signal_handler_block(Entry(), insertHandler_);
  gtk_entry_set_text(Entry(), valid);
  g_signal_handler_unblock(Entry(), insertHandler_);
  g_free(valid);
}

std::string GtkEdit::Text() const { return entry_.Gone() ? std::string() : gtk_entry_get_text(Entry()); }

void GtkEdit::SetTextColour(Colour colour) {
  gtk_css_provider_load_from_data(css_, EditCss(colour).c_str(), -1, nullptr);
}

// What the user inserts (typing, pasting) is held to the digits and the limit.
void GtkEdit::OnInsertText(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer self) {
  auto* edit = static_cast<GtkEdit*>(self);
  glong room = G_MAXLONG;
  // Room is counted in characters, not bytes: with a limit of 5 and "abc" already in the field,
  // two more characters fit; a longer text never gives less than 0.
  if (edit->limit_ > 0) room = std::max<glong>(edit->limit_ - g_utf8_strlen(gtk_entry_get_text(edit->Entry()), -1), 0);
  std::string kept;
  // A negative length means the text ends at its first NUL.
  const gchar* end = text + (length < 0 ? std::char_traits<char>::length(text) : static_cast<std::size_t>(length));
  for (const gchar* p = text; p < end && room > 0; p = g_utf8_next_char(p)) {
    gunichar c = g_utf8_get_char(p);
    if (edit->style_.digitsOnly && !(c >= '0' && c <= '9')) continue;
    kept.append(p, g_utf8_next_char(p) - p);
    --room;
  }
  // Nothing was dropped, so GTK's own insertion goes ahead unchanged.
  if (kept.size() == static_cast<std::size_t>(end - text)) return;
  // The default insertion of the full text is stopped; only the kept part goes in.
  g_signal_stop_emission_by_name(editable, "insert-text");
  if (kept.empty()) return;
  // Blocked so that the kept text is not passed through this filter a second time.
  g_signal_handler_block(editable, edit->insertHandler_);
  // GTK moves position past the inserted text, so the caret follows it.
  gtk_editable_insert_text(editable, kept.c_str(), static_cast<gint>(kept.size()), position);
  g_signal_handler_unblock(editable, edit->insertHandler_);
}

gboolean GtkEdit::OnButtonPressed(GtkWidget*, GdkEventButton* event, gpointer self) {
  // Double and triple clicks arrive as other event types and leave the focus alone.
  if (event->button == GDK_BUTTON_PRIMARY && event->type == GDK_BUTTON_PRESS)
    static_cast<GtkEdit*>(self)->host_.SetFocus();
  return FALSE;  // GTK puts the caret where the press was
}

// Taking the focus selects no text: the caret stands at the end.
void GtkEdit::AfterFocusGrab(GtkWidget*, gpointer self) {
  // Position -1 stands for the end of the text.
  gtk_editable_set_position(GTK_EDITABLE(static_cast<GtkEdit*>(self)->Entry()), -1);
}

}  // namespace platform::gtk
