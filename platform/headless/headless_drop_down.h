#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/drop_down.h"
#include "platform/see_through_window.h"

namespace platform::headless {

// A drop-down list drawn by the simulated desktop: the box shows the chosen item
// over the parent's surface; a click drops the list in a window of its own right
// under the box, one row per item. While it is down, the backend hands it every
// key (Key()) and closes it on a press anywhere else (CloseUp()).
class HeadlessDropDown : public DropDown {
 public:
  static constexpr int kRowHeight = 16;

  HeadlessDropDown(Window& parent, Rect bounds, int controlId);
  ~HeadlessDropDown() override;
  void SetOnGone(std::function<void()> onGone) { onGone_ = std::move(onGone); }

  Window& Host() override { return box_; }
  void Move(Rect bounds) override { box_.Move(bounds); }
  void AddString(const std::string& utf8) override;
  int Count() const override { return static_cast<int>(items_.size()); }
  std::string Text(int item) const override;
  void SetCurSel(int item) override;
  int GetCurSel() const override { return chosen_; }
  bool IsDroppedDown() const override { return list_.IsCreated(); }
  void SetTextColour(Colour colour) override;

  // The dropped list's window while it is down, and the item it highlights.
  Window& List() { return list_; }
  int Highlighted() const { return highlighted_; }
  // A key while the list is down.
  void Key(platform::Key key);
  void CloseUp();

 private:
  class Box : public SeeThroughWindow {
   public:
    explicit Box(HeadlessDropDown& owner) : owner_(owner) { SetTabStop(true); }
    Colour colour = Rgb(0, 0, 0);

   protected:
    void OnPaint(DrawContext& dc) override;
    void OnLButtonDown(Point) override;
    void OnKeyDown(platform::Key key) override;

   private:
    HeadlessDropDown& owner_;
  };

  class ListWindow : public Window {
   public:
    explicit ListWindow(HeadlessDropDown& owner) : owner_(owner) {}

   protected:
    Colour BackgroundColour() const override { return Rgb(255, 255, 255); }
    void OnPaint(DrawContext& dc) override;
    void OnMouseMove(Point p) override;
    void OnLButtonUp(Point p) override;

   private:
    HeadlessDropDown& owner_;
  };

  void DropDownList();
  void Pick(int item);

  std::vector<std::string> items_;
  int chosen_ = -1;
  int highlighted_ = -1;
  Box box_{*this};
  ListWindow list_{*this};
  std::function<void()> onGone_;
};

}  // namespace platform::headless
