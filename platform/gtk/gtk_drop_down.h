#pragma once

#include <gtk/gtk.h>

#include <string>

#include "platform/drop_down.h"
#include "platform/gtk/hosted_widget.h"
#include "platform/see_through_window.h"

namespace platform::gtk {

// A drop-down list on the GTK desktop: a see-through GtkComboBoxText in a host
// window of its own. Its button has GTK's focus only while the host has the
// program's, and the keys come through the host's key processing; opening the
// list gives the host the focus. The dropped list is GTK's own menu, which
// holds the keyboard and the pointer while it is up.
class GtkDropDown final : public DropDown {
 public:
  GtkDropDown(Window& parent, Rect bounds, int controlId);
  ~GtkDropDown() override;
  GtkDropDown(const GtkDropDown&) = delete;
  GtkDropDown& operator=(const GtkDropDown&) = delete;

  Window& Host() override { return host_; }
  void Move(Rect bounds) override { combo_.Move(bounds); }
  void AddString(const std::string& utf8) override;
  int Count() const override { return count_; }
  std::string Text(int item) const override;
  void SetCurSel(int item) override;
  int GetCurSel() const override;
  bool IsDroppedDown() const override;
  void SetTextColour(Colour colour) override;

  GtkComboBox* Combo() const { return GTK_COMBO_BOX(combo_.Get()); }

 private:
  class HostWindow final : public SeeThroughWindow {
   public:
    explicit HostWindow(GtkDropDown& owner) : owner_(owner) { SetTabStop(true); }

   protected:
    void OnKeyDown(Key key) override;

   private:
    GtkDropDown& owner_;
  };

  static void OnPopupShown(GObject*, GParamSpec*, gpointer self);

  HostWindow host_{*this};
  HostedWidget combo_;
  GtkCssProvider* css_ = nullptr;
  int count_ = 0;
};

}  // namespace platform::gtk
