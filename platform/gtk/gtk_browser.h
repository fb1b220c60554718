#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/browser.h"

namespace platform::gtk {

// A browser on the GTK desktop: a WebKit view placed in the parent window's
// widget, hidden while it shows no page.
//
// It lives in the map's module (map_module.h), so that the player links no
// WebKit and maps none of its libraries until the map is first needed.
//
// WebKit is slow to start (its first view and its processes take the better
// part of a second) and costs a hundred megabytes and more, so the view is made
// when the first page is to be shown, never for a window's first showing; a run
// whose maps stay blank (no position, no network) never starts it.
//
// Script calls: WebKit runs script asynchronously, but a caller wants to know
// at once whether the page has the function it calls. So when a page has
// finished loading, the browser asks it once for the names of its global
// functions; until that answer is in, the page has none. A call of a function
// the page has is sent with its arguments as data (a dictionary the called
// script reads), never pasted into script text.
class GtkBrowser final : public Browser {
 public:
  // `parent` is the parent window's widget, a GtkFixed.
  GtkBrowser(GtkWidget* parent, Rect bounds);
  ~GtkBrowser() override;
  GtkBrowser(const GtkBrowser&) = delete;
  GtkBrowser& operator=(const GtkBrowser&) = delete;

  void Move(Rect bounds) override;
  Rect Bounds() const override { return bounds_; }
  void Navigate(const std::string& path) override;
  std::shared_ptr<BrowserDocument> Document() override;
  void OnScriptMessage(std::function<void(const std::string&)> handler) override { onMessage_ = std::move(handler); }

 private:
  class Page;

  void EnsureView();
  void LoadPendingPage();
  void Leave();
  void ListFunctions();
  void ShowView(bool shown);
  static gboolean LoadLater(gpointer self);
  static gboolean OnParentDrawn(GtkWidget*, cairo_t*, gpointer self);
  static gboolean StartWebKit(gpointer self);
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static void OnViewDestroyed(GtkWidget*, gpointer self);
  static void OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);

  GtkWidget* parentWidget_;  // the parent window's widget, which outlives no window of its own
  Rect bounds_;
  WebKitWebView* view_ = nullptr;  // one reference of our own
  bool viewGone_ = false;          // destroyed with the parent window before this object
  std::shared_ptr<Page> page_;
  std::string pendingPath_;
  std::uint64_t loads_ = 0;
  guint loadSource_ = 0;
  gulong drawnHandler_ = 0;  // waits for the parent's first frame
  guint startSource_ = 0;    // starts WebKit once that frame is out
  std::function<void(const std::string&)> onMessage_;
};

}  // namespace platform::gtk

// The module's one entry: a new browser, owned by the caller.
extern "C" platform::Browser* zelvik_webkit_browser_new(GtkWidget* parent, platform::Rect bounds);
