#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/browser.h"
#include "platform/geometry.h"

namespace platform {
class Window;
}

// The browser control of a map window: loads a local page file and gives the
// page it shows to the script bridge.
class CExplorer1 {
 public:
  // Creates the control in `parent` at `bounds`, showing nothing yet.
  bool Create(platform::Window& parent, platform::Rect bounds, int controlId);
  bool IsCreated() const { return browser_ != nullptr; }
  int ControlId() const { return controlId_; }
  void MoveWindow(platform::Rect bounds);
  platform::Rect Bounds() const;

  // Loads the page file at `url` once the current handler has returned; the
  // empty URL stops showing the page.
  void Navigate(const std::string& url);
  // The current document, or none.
  std::shared_ptr<platform::BrowserDocument> Document() const;
  // What its pages' script tells the program (platform::Browser::OnScriptMessage).
  void OnScriptMessage(std::function<void(const std::string&)> handler);

 private:
  std::unique_ptr<platform::Browser> browser_;
  int controlId_ = 0;
};
