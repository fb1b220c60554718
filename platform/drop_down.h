#pragma once

#include <memory>
#include <string>

#include "platform/geometry.h"
#include "platform/raster/bitmap.h"

namespace platform {

class Window;

// A native drop-down list: a box showing the chosen item, and a list of items,
// in the order added, that drops down when the box is clicked. Like an edit it
// has no background of its own: the parent's surface shows through the box.
//
// The box lies in a child window of its own, a tab stop, which takes the
// keyboard focus when the box is clicked. While the list is down it has the
// keyboard and the pointer: Up and Down move the highlight, Enter picks the
// highlighted item, Escape or a click elsewhere closes the list with the
// choice unchanged, and a click on an item picks it. While only the box has
// the focus, every key passes its parents' PreTranslateKey and dialog keys
// first; then Up and Left choose the item before, Down and Right the one
// after (the first when none is chosen), Home and End the first and the last.
class DropDown {
 public:
  virtual ~DropDown() = default;

  // The window the box lies in (its control id is the drop-down's).
  virtual Window& Host() = 0;

  virtual void Move(Rect bounds) = 0;  // in the parent's client area
  virtual void AddString(const std::string& utf8) = 0;
  virtual int Count() const = 0;
  virtual std::string Text(int item) const = 0;
  // Chooses an item; -1, or a number beyond the items, chooses none.
  virtual void SetCurSel(int item) = 0;
  // The chosen item, -1 for none.
  virtual int GetCurSel() const = 0;
  virtual bool IsDroppedDown() const = 0;
  virtual void SetTextColour(Colour colour) = 0;
};

// A drop-down list as a child of `parent`, at `bounds`.
std::unique_ptr<DropDown> CreateDropDown(Window& parent, Rect bounds, int controlId);

}  // namespace platform
