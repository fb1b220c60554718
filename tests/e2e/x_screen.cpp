/*
 * Drives a real X server for end-to-end tests the way a person would. Windows are found by exact
 * title in a depth-first walk of the window tree, then given the close request or moved. Pointer
 * and keyboard input is faked through XTest, and screen pixels are read back from the root window.
 * The constructor opens the default display and installs a process-wide error handler. Every other
 * method uses display_ unchecked, so callers need Open() to be true first. Each input step ends
 * with XSync so the server has the events before the test goes on.
 */
#include "tests/e2e/x_screen.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

namespace x_screen {

namespace {

// Returns the first viewable window in depth-first order whose name equals title exactly. A
// matching window that is not viewable is passed over, but its children are still searched.
std::optional<Window> Search(::Display* display, Window window, const std::string& title) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) && name != nullptr) {
    bool match = title == name;
    // The name is freed as soon as it has been compared, because only the result of the comparison
    // is needed afterwards.
    XFree(name);
    XWindowAttributes attributes;
    if (match && XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable)
      return window;
  }
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // A window that vanished mid-walk fails here, and its branch is dropped quietly thanks to the
  // error handler.
  if (!XQueryTree(display, window, &root, &parent, &children, &count)) return std::nullopt;
  std::optional<Window> found;
  // The loop stops at the first child whose subtree yields a match.
  for (unsigned i = 0; i < count && !found; ++i) found = Search(display, children[i], title);
  if (children != nullptr) XFree(children);
  return found;
}

// Windows come and go while the tree is searched: one that is gone by the time
// it is asked about is simply not the one looked for.
int IgnoreGoneWindows(::Display*, XErrorEvent* error) {
  // These three codes are dropped silently; any other error is printed, but neither kind stops the
  // test.
  if (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch) return 0;
  char text[256] = {};
  XGetErrorText(error->display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "X error: %s (request %d)\n", text, error->request_code);
  return 0;
}

}  // namespace

Display::Display() : display_(XOpenDisplay(nullptr)) {
  // The handler is installed only when the connection opened.
  if (display_ != nullptr) XSetErrorHandler(IgnoreGoneWindows);
}

Display::~Display() {
  if (display_ != nullptr) XCloseDisplay(display_);
}

std::optional<platform::Point> Display::FindWindow(const std::string& title) {
  Window root = DefaultRootWindow(display_);
  std::optional<Window> window = Search(display_, root, title);
  if (!window) return std::nullopt;
  int x = 0, y = 0;
  Window child = 0;
  // Origin (0,0) of the window itself is mapped into root coordinates, so the point is the top
  // left of its own area.
  XTranslateCoordinates(display_, *window, root, 0, 0, &x, &y, &child);
  return platform::Point{x, y};
}

bool Display::AskToClose(const std::string& title) {
  std::optional<Window> window = Search(display_, DefaultRootWindow(display_), title);
  if (!window) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = *window;
  // This is a WM_PROTOCOLS client message with format 32 because its data is longs:
  // WM_DELETE_WINDOW goes in l[0] and the time in l[1].
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, *window, False, NoEventMask, &event);
  // True means the request reached the server, not that the window has closed.
  XSync(display_, False);
  return true;
}

bool Display::MoveWindow(const std::string& title, platform::Point screen) {
  std::optional<Window> window = Search(display_, DefaultRootWindow(display_), title);
  if (!window) return false;
  XMoveWindow(display_, *window, screen.x, screen.y);
  XSync(display_, False);
  return true;
}

void Display::Click(platform::Point screen) {
  // Screen -1 tells XTest to use the current screen; button 1 is the left button.
  XTestFakeMotionEvent(display_, -1, screen.x, screen.y, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

void Display::DoubleClick(platform::Point screen) {
  Click(screen);
  ::usleep(80'000);
  Click(screen);
}

void Display::Drag(platform::Point from, platform::Point to) {
  XTestFakeMotionEvent(display_, -1, from.x, from.y, CurrentTime);
  XTestFakeButtonEvent(display_, 1, True, CurrentTime);
  XSync(display_, False);
  // Each step uses integer division, so from.x 0 to to.x 100 gives 12, 25, 37 … 100. Step 8 lands
  // exactly on `to`.
  constexpr int kSteps = 8;
  for (int i = 1; i <= kSteps; ++i) {
    ::usleep(30'000);
    XTestFakeMotionEvent(display_, -1, from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps,
                         CurrentTime);
    XSync(display_, False);
  }
  ::usleep(30'000);
  XTestFakeButtonEvent(display_, 1, False, CurrentTime);
  XSync(display_, False);
}

namespace {

void TypeKeySym(::Display* display, KeySym keysym) {
  KeyCode code = XKeysymToKeycode(display, keysym);
  // A keysym that no key in the current map produces types nothing.
  if (code == 0) return;
  // Shift is needed when level 0 of the key is another keysym. For 'A', the key's level 0 is 'a',
  // so Shift is held around it.
  bool shifted = XkbKeycodeToKeysym(display, code, 0, 0) != keysym;
  KeyCode shift = XKeysymToKeycode(display, XK_Shift_L);
  if (shifted) XTestFakeKeyEvent(display, shift, True, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  if (shifted) XTestFakeKeyEvent(display, shift, False, CurrentTime);
  XSync(display, False);
  ::usleep(30'000);
}

}  // namespace

// Other control characters are passed on as keysyms equal to their codes. Bytes above 127 are cast
// through unsigned char so they never become negative.
void Display::Type(const std::string& text) {
  // The keysyms of printable ASCII characters are their codes.
  for (char c : text) TypeKeySym(display_, c == '\b' ? XK_BackSpace : static_cast<KeySym>(static_cast<unsigned char>(c)));
}

// An unknown name types nothing, because it has no key.
void Display::PressKey(const std::string& keysymName) { TypeKeySym(display_, XStringToKeysym(keysymName.c_str())); }

platform::Bitmap Display::Capture(platform::Rect area) {
  // The bitmap is sized first, so a failed XGetImage still returns one of the requested size, with
  // nothing copied into it.
  platform::Bitmap bitmap(area.width, area.height);
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), area.x, area.y, static_cast<unsigned>(area.width),
                            static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
  if (image == nullptr) return bitmap;
  // Only the low 24 bits of each pixel are kept as the colour.
  for (int y = 0; y < area.height; ++y)
    for (int x = 0; x < area.width; ++x) bitmap.SetPixel(x, y, static_cast<platform::Colour>(XGetPixel(image, x, y) & 0xFFFFFF));
  XDestroyImage(image);
  return bitmap;
}

}  // namespace x_screen
