#pragma once

// The X display as a person uses it: windows found by their title, real input
// through the XTest extension, and the screen read back from the server.

#include <X11/Xlib.h>

#include <optional>
#include <string>

#include "platform/geometry.h"
#include "platform/raster/bitmap.h"

namespace x_screen {

class Display {
 public:
  Display();
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  bool Open() const { return display_ != nullptr; }
  // The screen position of a mapped top-level window with this exact title.
  std::optional<platform::Point> FindWindow(const std::string& title);
  // What the window manager sends when the user closes a window (its title
  // bar's close, Alt+F4): WM_DELETE_WINDOW. False when no such window shows.
  bool AskToClose(const std::string& title);
  // Moves the window's top left corner to `screen`, as a user dragging it
  // would (there is no window manager to ask under Xvfb). False when no such
  // window shows.
  bool MoveWindow(const std::string& title, platform::Point screen);
  void Click(platform::Point screen);
  void DoubleClick(platform::Point screen);
  // Presses the left button at `from`, moves with it held down to `to` and releases it there.
  void Drag(platform::Point from, platform::Point to);
  // Types text on the keyboard to the window with the focus, character by
  // character, with Shift where the keyboard map wants it; '\b' is BackSpace.
  void Type(const std::string& text);
  // Presses and releases one key, by its X keysym name ("Tab", "Return").
  void PressKey(const std::string& keysymName);
  // What the screen shows in an area.
  platform::Bitmap Capture(platform::Rect area);

 private:
  ::Display* display_ = nullptr;
};

}  // namespace x_screen
