#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/edit.h"
#include "platform/see_through_window.h"

namespace platform::headless {

// An edit drawn by the simulated desktop: its text (or an asterisk for each
// character) over the parent's surface. Typing adds characters at the end of
// the text, under the edit's style and limit.
class HeadlessEdit : public Edit {
 public:
  HeadlessEdit(Window& parent, Rect bounds, int controlId, EditStyle style);
  ~HeadlessEdit() override;
  void SetOnGone(std::function<void()> onGone) { onGone_ = std::move(onGone); }

  Window& Host() override { return box_; }
  void Move(Rect bounds) override { box_.Move(bounds); }
  void SetText(const std::string& utf8) override;
  std::string Text() const override { return box_.text; }
  void SetLimitText(int characters) override { box_.limit = characters; }
  int LimitText() const override { return box_.limit; }
  void SetTextColour(Colour colour) override;

  // One typed character (UTF-8); '\b' takes back the last one.
  void Type(std::string_view character);
  // What the edit shows: its text, or asterisks.
  std::string ShownText() const;

 private:
  class Box : public SeeThroughWindow {
   public:
    explicit Box(HeadlessEdit& edit) : edit_(edit) { SetTabStop(true); }
    std::string text;
    int limit = 0;
    Colour colour = Rgb(0, 0, 0);

   protected:
    void OnPaint(DrawContext& dc) override;
    void OnLButtonDown(Point) override { SetFocus(); }

   private:
    HeadlessEdit& edit_;
  };

  EditStyle style_;
  Box box_{*this};
  std::function<void()> onGone_;
};

// The characters of a UTF-8 text, one string each.
std::vector<std::string> Utf8Characters(std::string_view text);

}  // namespace platform::headless
