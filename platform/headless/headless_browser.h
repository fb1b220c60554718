#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/browser.h"
#include "platform/window.h"

namespace platform::headless {

// One call of a page's function, as a browser was asked for it.
struct BrowserCall {
  std::string name;
  std::vector<std::string> arguments;
  bool answered = false;  // the page defined the function and the call went to it
};

// A browser of the simulated desktop. It records every Navigate and every call,
// and answers calls from the list of the page's functions: the global function
// declarations ("function name(") of the page file it loaded. A page file is
// read once the current handler has returned (on a message of its own). On the
// screen a page shows in its background colour, black for a page whose body is
// black and a light map colour for any other; no page shows nothing, so the
// parent's surface shows through.
class HeadlessBrowser final : public Browser {
 public:
  static constexpr Colour kPageColour = Rgb(236, 232, 220);
  static constexpr Colour kBlackPageColour = Rgb(0, 0, 0);

  HeadlessBrowser(Window& parent, Rect bounds);
  ~HeadlessBrowser() override;
  void SetOnGone(std::function<void()> onGone) { onGone_ = std::move(onGone); }
  // What a page that loads the map service's script ("/maps?file=api") has
  // beside its own functions: the functions that script defines.
  void SetMapScriptFunctions(std::vector<std::string> names) { mapScriptFunctions_ = std::move(names); }

  void Move(Rect bounds) override { view_.Move(bounds); }
  Rect Bounds() const override { return view_.Bounds(); }
  void Navigate(const std::string& path) override;
  std::shared_ptr<BrowserDocument> Document() override;
  void OnScriptMessage(std::function<void(const std::string&)> handler) override { onMessage_ = std::move(handler); }

  // ---- Inspection ----
  // Every path given to Navigate, in order ("" for an empty one).
  const std::vector<std::string>& Loads() const { return loads_; }
  // Every call made on this browser's documents, in order.
  const std::vector<BrowserCall>& Calls() const { return *calls_; }
  // The page on screen: its text (UTF-8) and its functions, once loaded.
  bool ShowsPage() const { return view_.IsVisible(); }
  const std::string& PageText() const { return view_.text; }
  std::vector<std::string> PageFunctions() const;
  Window& View() { return view_; }

  // ---- The page's script ----
  // The page shown posts `text` to the program, as a click in it would; false
  // (and nothing heard) while no page is shown or no handler is set.
  bool PostScriptMessage(const std::string& text);

 private:
  class Page;
  class PageView : public Window {
   public:
    explicit PageView(HeadlessBrowser& browser) : browser_(browser) {}
    std::string text;
    Colour colour = kPageColour;

   protected:
    bool OnEraseBackground(DrawContext& dc) override;
    LParam OnMessage(MessageId id, WParam, LParam) override;

   private:
    HeadlessBrowser& browser_;
  };

  void FinishLoad();
  void Leave();

  PageView view_;
  std::vector<std::string> loads_;
  std::shared_ptr<std::vector<BrowserCall>> calls_ = std::make_shared<std::vector<BrowserCall>>();
  std::shared_ptr<Page> page_;
  std::string pendingPath_;
  std::function<void()> onGone_;
  std::function<void(const std::string&)> onMessage_;
  std::vector<std::string> mapScriptFunctions_;
};

}  // namespace platform::headless
