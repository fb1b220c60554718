/*
 * RecordingWindow overrides each handler of platform::Window to append "<name> <event>" to an
 * EventLog, then calls the matching hook if the test has set one. Windows built with the same
 * shared_ptr write into one vector, so a test can read the order of calls across windows. Entries
 * and Count pick one window's entries by prefix, and Only picks entries by substring. Tests steer
 * the handlers through the public hook fields, and Add lets them put their own markers into the
 * same log.
 */
#pragma once

// A window for tests of the window layer: it writes each handler call into a log
// shared by several windows (so that the order across windows shows), paints
// itself in one colour, and lets a test plug behaviour into its handlers.
// Header only: the contract programs of both backends use it too.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window.h"

using EventLog = std::vector<std::string>;

// The entries of a log that contain any of `words`, in order.
inline std::vector<std::string> Only(const EventLog& log, const std::vector<std::string>& words) {
  std::vector<std::string> out;
  // Each entry is tested against the words in turn. The break after the first match keeps an entry
  // that contains several words from being copied twice: with words {"down", "up"}, "a down 1,2"
  // is kept once.
  for (const std::string& e : log)
    for (const std::string& w : words)
      if (e.find(w) != std::string::npos) {
        out.push_back(e);
        break;
      }
  return out;
}

class RecordingWindow : public platform::Window {
 public:
  using Point = platform::Point;
  using Key = platform::Key;

  RecordingWindow(std::string name, std::shared_ptr<EventLog> log)
      : name_(std::move(name)), log_(std::move(log)) {}
  // Gives the window a log of its own. Pass a shared log instead to compare the order of calls
  // across windows.
  explicit RecordingWindow(std::string name) : RecordingWindow(std::move(name), std::make_shared<EventLog>()) {}
  // Destroy runs while name_, log_ and the hooks are still alive, because members are destroyed
  // only after the destructor body.
  ~RecordingWindow() override { Destroy(); }

  const std::string& Name() const { return name_; }
  EventLog& Log() { return *log_; }
  // The log entries that begin with this window's name and then `event`.
  std::vector<std::string> Entries(const std::string& event = "") const {
    std::vector<std::string> found;
    // The match is by prefix, so for window "a", Count("down") counts "a down 3,4". A short event
    // such as "d" would also catch "a dblclk" and "a destroy". With the default empty event the
    // prefix is "a ", which keeps out entries of a window named "ab".
    std::string prefix = name_ + " " + event;
    for (const std::string& e : *log_)
      if (e.compare(0, prefix.size(), prefix) == 0) found.push_back(e);
    return found;
  }
  int Count(const std::string& event) const { return static_cast<int>(Entries(event).size()); }

  // What the tests plug in.
  platform::Colour background = platform::Rgb(40, 40, 40);
  // Returned by OnHitTest as it is, without writing anything to the log.
  platform::HitTest hitTest = platform::HitTest::Client;
  // Set to false to keep a flood of move entries out of the log; onMove is still called.
  bool logMoves = true;
  std::function<void(platform::DrawContext&)> paint;
  std::function<void(int)> onTimer;
  std::function<platform::LParam(platform::MessageId, platform::WParam, platform::LParam)> onMessage;
  std::function<bool(Key)> preTranslate;
  std::function<void(Key)> onKey;
  std::function<void(Point)> onDown;
  std::function<void(Point)> onUp;
  std::function<void(Point)> onMove;
  std::function<void(int)> onCommand;
  std::function<void()> onDestroy;

  // Public, so tests and hooks can put their own markers into the same log between handler
  // entries.
  void Add(const std::string& entry) { log_->push_back(name_ + " " + entry); }

 protected:
  // Formats a point as "x,y", so a click at (3,4) logs "down 3,4".
  static std::string At(Point p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

  void OnDestroy() override {
    Add("destroy");
    if (onDestroy) onDestroy();
  }
  bool OnEraseBackground(platform::DrawContext& dc) override {
    Add("erase");
    dc.FillRect(ClientRect(), background);
    // Returning true reports the background as erased.
    return true;
  }
  void OnPaint(platform::DrawContext& dc) override {
    Add("paint");
    if (paint) paint(dc);
  }
  void OnLButtonDown(Point p) override {
    Add("down " + At(p));
    if (onDown) onDown(p);
  }
  void OnLButtonUp(Point p) override {
    Add("up " + At(p));
    if (onUp) onUp(p);
  }
  void OnLButtonDblClk(Point p) override { Add("dblclk " + At(p)); }
  void OnMouseMove(Point p) override {
    if (logMoves) Add("move " + At(p));
    if (onMove) onMove(p);
  }
  void OnMouseHover(Point p) override { Add("hover " + At(p)); }
  void OnMouseLeave() override { Add("leave"); }
  bool PreTranslateKey(Key key) override {
    Add("pretranslate " + KeyName(key));
    // The call is logged even with no hook set, and without a hook it returns false.
    return preTranslate && preTranslate(key);
  }
  void OnKeyDown(Key key) override {
    Add("key " + KeyName(key));
    if (onKey) onKey(key);
  }
  void OnSetFocus() override { Add("setfocus"); }
  void OnKillFocus() override { Add("killfocus"); }
  void OnTimer(int id) override {
    Add("timer " + std::to_string(id));
    if (onTimer) onTimer(id);
  }
  platform::LParam OnMessage(platform::MessageId id, platform::WParam w, platform::LParam l) override {
    Add("message " + std::to_string(id));
    // Without a hook every message yields 0.
    return onMessage ? onMessage(id, w, l) : 0;
  }
  void OnCommand(int controlId) override {
    Add("command " + std::to_string(controlId));
    if (onCommand) onCommand(controlId);
  }
  platform::HitTest OnHitTest(Point) override { return hitTest; }
  void OnMinimizedChanged(bool minimized) override { Add(minimized ? "minimized" : "restored"); }

 public:
  // BackTab logs as "Shift+Tab". Key::Other, and any value outside the listed cases, falls through
  // to "Other".
  static std::string KeyName(Key key) {
    switch (key) {
      case Key::Enter: return "Enter";
      case Key::Escape: return "Escape";
      case Key::Tab: return "Tab";
      case Key::BackTab: return "Shift+Tab";
      case Key::Space: return "Space";
      case Key::Left: return "Left";
      case Key::Right: return "Right";
      case Key::Up: return "Up";
      case Key::Down: return "Down";
      case Key::PageUp: return "PageUp";
      case Key::PageDown: return "PageDown";
      case Key::Home: return "Home";
      case Key::End: return "End";
      case Key::Other: break;
    }
    return "Other";
  }

 private:
  std::string name_;
  std::shared_ptr<EventLog> log_;
};
