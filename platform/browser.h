#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace platform {

class Window;

// The page a browser was last given, as its script sees it. A document stays
// valid after its browser has moved on to another page (or has gone); it then
// has no script any more and every call fails.
class BrowserDocument {
 public:
  virtual ~BrowserDocument() = default;

  // The page is still the one its browser shows, so its script can be reached.
  virtual bool HasScript() const = 0;
  // The page has finished loading and defines a global function of this name.
  virtual bool HasFunction(const std::string& name) const = 0;
  // Calls the page's global function `name` with `arguments`, each passed to it
  // as a string value (never pasted into script text). False when the page has
  // no such function (or no script); the call itself runs asynchronously, its
  // result and any exception it throws are not reported.
  virtual bool CallFunction(const std::string& name, const std::vector<std::string>& arguments) = 0;
};

// A browser placed in a window: shows one local page file at a time.
//
// A page file is HTML in UTF-16 little-endian without byte order mark, whatever
// its meta element says; it is read once the current handler has returned, so
// a page written right after Navigate is loaded complete, and its folder is the
// base of the page's relative addresses. Loads run asynchronously: a function
// of the page can be called once it has finished loading.
class Browser {
 public:
  virtual ~Browser() = default;

  // In the parent's client area.
  virtual void Move(Rect bounds) = 0;
  virtual Rect Bounds() const = 0;
  // Loads the page file at `path`; the empty path stops showing any page (the
  // parent's own surface shows through). A file that cannot be read shows nothing.
  virtual void Navigate(const std::string& path) = 0;
  // The page given by the last Navigate, loaded or still loading; none before
  // the first page and after an empty path.
  virtual std::shared_ptr<BrowserDocument> Document() = 0;
  // What the pages' script tells the program: a page posts a text with
  // `window.webkit.messageHandlers.zelvik.postMessage(text)` and `handler`
  // hears it from the event loop, as it came (a value that is no string as its
  // JSON text). Set before the first page; one handler, the last set.
  virtual void OnScriptMessage(std::function<void(const std::string&)> handler) = 0;
};

// A browser as a child of `parent`, at `bounds`, showing nothing yet.
std::unique_ptr<Browser> CreateBrowser(Window& parent, Rect bounds);

}  // namespace platform
