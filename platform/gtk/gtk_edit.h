#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/edit.h"
#include "platform/gtk/hosted_widget.h"
#include "platform/see_through_window.h"

namespace platform::gtk {

// An edit on the GTK desktop: a frameless, see-through GtkEntry in a host
// window of its own. The entry has GTK's focus only while the host has the
// program's; a press on it gives the host the focus first. Typed text is held
// to the style's digits and the limit as it is inserted; text set by the
// program is taken as it stands.
class GtkEdit final : public Edit {
 public:
  GtkEdit(Window& parent, Rect bounds, int controlId, EditStyle style);
  ~GtkEdit() override;
  GtkEdit(const GtkEdit&) = delete;
  GtkEdit& operator=(const GtkEdit&) = delete;

  Window& Host() override { return host_; }
  void Move(Rect bounds) override { entry_.Move(bounds); }
  void SetText(const std::string& utf8) override;
  std::string Text() const override;
  void SetLimitText(int characters) override { limit_ = characters; }
  int LimitText() const override { return limit_; }
  void SetTextColour(Colour colour) override;

  // The entry (for tests).
  GtkEntry* Entry() const { return GTK_ENTRY(entry_.Get()); }

 private:
  class HostWindow final : public SeeThroughWindow {
   public:
    HostWindow() { SetTabStop(true); }
  };

  static void OnInsertText(GtkEditable* editable, const gchar* text, gint length, gint* position, gpointer self);
  static gboolean OnButtonPressed(GtkWidget*, GdkEventButton* event, gpointer self);
  static void AfterFocusGrab(GtkWidget*, gpointer self);

  EditStyle style_;
  int limit_ = 0;
  HostWindow host_;
  HostedWidget entry_;
  GtkCssProvider* css_ = nullptr;
  gulong insertHandler_ = 0;
};

}  // namespace platform::gtk
