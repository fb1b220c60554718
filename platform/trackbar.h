#pragma once

#include "platform/window.h"

namespace platform {

// A horizontal trackbar drawn by the program: a channel along which a thumb
// moves between the ends of a range of whole positions.
//
// Dragging the thumb moves it to the position nearest the pointer; a press on
// the channel beside the thumb moves it a page towards the pointer, and again
// every kPageRepeatMs while the button stays down, never past the pointer.
// Left and Up move it one line back, Right and Down one line on, PageUp and
// PageDown a page, Home and End to the ends. It takes the focus when pressed
// and is a tab stop.
//
// The picture comes in stages that a derived control may answer (OnCustomDraw):
// the pre-paint of the whole control, then, when it asks for them, the items in
// the order channel, tick marks, thumb, each with its rectangle; the thumb's
// is selected while the user holds it. An item whose answer is SkipDefault is
// not drawn by the trackbar.
class Trackbar : public Window {
 public:
  static constexpr int kPageRepeatMs = 250;

  Trackbar() { SetTabStop(true); }

  // The range; the position is brought inside it. Redrawn only when asked.
  void SetRange(int minimum, int maximum, bool redraw = false);
  int GetRangeMin() const { return minimum_; }
  int GetRangeMax() const { return maximum_; }
  // Kept inside the range, and redrawn.
  void SetPos(int position);
  int GetPos() const { return position_; }
  // A page is a fifth of the range (at least 1), set again with each range.
  void SetPageSize(int size) { pageSize_ = size; }
  int GetPageSize() const { return pageSize_; }
  void SetLineSize(int size) { lineSize_ = size; }

  // Where the channel and the thumb lie in the client area.
  Rect ChannelRect() const;
  Rect ThumbRect() const;
  bool IsThumbHeld() const { return thumbHeld_; }

  enum class DrawStage { PrePaint, ItemPrePaint };
  enum class DrawItem { Control, Channel, Tics, Thumb };
  enum class DrawAnswer { DoDefault, SkipDefault, NotifyItemDraw };
  struct CustomDraw {
    DrawStage stage;
    DrawItem item;
    DrawContext& dc;
    Rect rect;
    bool selected;  // the thumb is held
  };

 protected:
  virtual DrawAnswer OnCustomDraw(const CustomDraw&) { return DrawAnswer::DoDefault; }

  bool OnEraseBackground(DrawContext&) override { return true; }
  void OnPaint(DrawContext& dc) override;
  void OnLButtonDown(Point p) override;
  void OnLButtonDblClk(Point p) override { OnLButtonDown(p); }
  void OnMouseMove(Point p) override;
  void OnLButtonUp(Point p) override;
  void OnKeyDown(Key key) override;
  void OnKillFocus() override;
  void OnTimer(int id) override;

 private:
  int ThumbWidth() const;
  int Travel() const;
  int ThumbLeftFor(int position) const;
  int PositionForThumbLeft(int left) const;
  int Clamp(int position) const;
  void MoveThumbTo(int position);
  void PageTowardsPointer();
  void EndPress();
  void DrawDefault(DrawContext& dc, DrawItem item, Rect rect);

  int minimum_ = 0;
  int maximum_ = 100;
  int position_ = 0;
  int pageSize_ = 20;
  int lineSize_ = 1;
  bool thumbHeld_ = false;
  bool paging_ = false;
  int grabOffset_ = 0;
  Point pointer_{};
};

}  // namespace platform
