#pragma once

#include <memory>
#include <string>

#include "platform/geometry.h"
#include "platform/raster/bitmap.h"

namespace platform {

class Window;

// What typing may put into an edit.
struct EditStyle {
  bool digitsOnly = false;  // typed characters other than 0 to 9 are refused
  bool password = false;    // every character shows as an asterisk
};

// A native one-line edit. It has no background of its own: its parent's surface
// shows through (a frame drawn in the parent's skin), with the text over it.
//
// The edit lies in a child window of its own, a tab stop, which takes the
// keyboard focus when the edit is clicked or given the focus by code; the
// caret then stands at the end of the text, or where the click put it. While
// it has the focus, typed characters go to it, subject to its style and its
// limit; Enter, Escape and Tab pass its parents' PreTranslateKey and dialog
// keys instead, so a dialog decides what they do. A disabled edit takes no
// input and shows its text dimmed.
class Edit {
 public:
  virtual ~Edit() = default;

  // The window the edit lies in (its control id is the edit's).
  virtual Window& Host() = 0;

  virtual void Move(Rect bounds) = 0;  // in the parent's client area
  // Sets the text as it stands: the limit and the style bind typing only.
  virtual void SetText(const std::string& utf8) = 0;
  virtual std::string Text() const = 0;
  // The most characters typing can bring the text to; 0 for no limit.
  virtual void SetLimitText(int characters) = 0;
  virtual int LimitText() const = 0;
  virtual void SetTextColour(Colour colour) = 0;
};

// An edit as a child of `parent`, at `bounds`.
std::unique_ptr<Edit> CreateEdit(Window& parent, Rect bounds, int controlId, EditStyle style = {});

}  // namespace platform
