#include "platform/gtk/gtk_browser.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string_view>
#include <vector>

namespace platform::gtk {

namespace {

// Calls the page's global function `name` with `count` strings from the
// dictionary `args` ("0", "1", ...).
constexpr const char* kCallScript =
    "const f = window[name];\n"
    "if (typeof f !== 'function') return false;\n"
    "const list = [];\n"
    "for (let i = 0; i < count; ++i) list.push(String(args[String(i)]));\n"
    "f.apply(window, list);\n"
    "return true;";

// The page's address, then the names of the global functions its scripts
// define (not the browser's own, such as alert or close), a line each. WebKit
// may report a page loaded before its document is complete (its scripts still
// running): the answer then waits for the document's load.
constexpr const char* kListFunctionsScript =
    "if (document.readyState !== 'complete')\n"
    "  await new Promise(function (done) { window.addEventListener('load', done, { once: true }); });\n"
    "const names = [location.href];\n"
    "const source = Function.prototype.toString;\n"
    "for (const key of Object.keys(window)) {\n"
    "  try {\n"
    "    const f = window[key];\n"
    "    if (typeof f === 'function' && !/\\{\\s*\\[native code\\]\\s*\\}$/.test(source.call(f))) names.push(key);\n"
    "  } catch (e) {}\n"
    "}\n"
    "return names.join('\\n');";

// The views of the player's browsers that live, oldest first.
std::vector<WebKitWebView*>& LiveViews() {
  static std::vector<WebKitWebView*> views;
  return views;
}

void Forget(WebKitWebView* view) { std::erase(LiveViews(), view); }

// Settings for small local pages of static content whose script only moves a
// pin: no back-forward cache of pages, no media, no WebGL, no web audio, no
// storage. Drawn without the GPU, the view needs no GL context (under X11 the
// GL path costs more than the few pixels that change) and less memory.
void SetUpForLocalPages(WebKitSettings* settings) {
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_page_cache(settings, FALSE);
  webkit_settings_set_enable_media(settings, FALSE);
  webkit_settings_set_enable_webgl(settings, FALSE);
  webkit_settings_set_enable_webaudio(settings, FALSE);
  webkit_settings_set_enable_html5_database(settings, FALSE);
  webkit_settings_set_enable_html5_local_storage(settings, FALSE);
  webkit_settings_set_enable_smooth_scrolling(settings, FALSE);
}

// The context of every view: ephemeral. The pages are the player's own,
// written anew each run, and nothing of them needs to outlast it; so WebKit
// keeps its cache, cookies and storage in memory and makes no folders of its
// own in the user's home.
WebKitWebContext* EphemeralContext() {
  static WebKitWebContext* const context = webkit_web_context_new_ephemeral();
  return context;
}

// A new view. One web process serves every browser: a view made while another
// lives is related to it and shares its process, settings and context (a
// second web process costs some eighty megabytes); the first is made with the
// ephemeral context. Each view keeps a user content manager of its own, so
// that a page's messages reach only its own browser.
WebKitWebView* NewView() {
  if (!LiveViews().empty()) {
    WebKitWebView* related = LiveViews().front();
    return WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "related-view", related, "settings",
                                        webkit_web_view_get_settings(related), nullptr));
  }
  auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(EphemeralContext()));
  SetUpForLocalPages(webkit_web_view_get_settings(view));
  return view;
}

std::string FileUri(const std::string& path, std::uint64_t load) {
  std::error_code ignored;
  std::string absolute = std::filesystem::absolute(path, ignored).string();
  gchar* uri = g_filename_to_uri(absolute.c_str(), nullptr, nullptr);
  std::string out = uri != nullptr ? uri : "file:///";
  g_free(uri);
  // A mark of each load, so that an answer about an earlier page is known as such.
  return out + "?load=" + std::to_string(load);
}

}  // namespace

class GtkBrowser::Page final : public BrowserDocument {
 public:
  explicit Page(std::string uri) : uri_(std::move(uri)) {}

  bool HasScript() const override { return current_; }
  bool HasFunction(const std::string& name) const override { return current_ && functions_.contains(name); }

  bool CallFunction(const std::string& name, const std::vector<std::string>& arguments) override {
    if (!HasFunction(name)) return false;
    GVariantDict args;
    g_variant_dict_init(&args, nullptr);
    for (std::size_t i = 0; i < arguments.size(); ++i)
      g_variant_dict_insert(&args, std::to_string(i).c_str(), "s", arguments[i].c_str());
    GVariantDict call;
    g_variant_dict_init(&call, nullptr);
    g_variant_dict_insert(&call, "name", "s", name.c_str());
    g_variant_dict_insert(&call, "count", "i", static_cast<gint32>(arguments.size()));
    g_variant_dict_insert_value(&call, "args", g_variant_dict_end(&args));
    webkit_web_view_call_async_javascript_function(view_, kCallScript, -1, g_variant_dict_end(&call), nullptr,
                                                   nullptr, nullptr, nullptr, nullptr);
    return true;
  }

  // The browser asks the page for its functions; the answer comes to this page only.
  void ListFunctions(const std::shared_ptr<Page>& self) {
    if (view_ == nullptr) return;
    webkit_web_view_call_async_javascript_function(view_, kListFunctionsScript, -1, nullptr, nullptr, nullptr,
                                                   nullptr, OnListed, new std::weak_ptr<Page>(self));
  }

  // The page is loading into `view`.
  void Attach(WebKitWebView* view) { view_ = view; }
  void Leave() {
    current_ = false;
    view_ = nullptr;
    functions_.clear();
  }
  bool Listed() const { return listed_; }
  const std::string& Uri() const { return uri_; }

 private:
  static void OnListed(GObject* view, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::weak_ptr<Page>> weak(static_cast<std::weak_ptr<Page>*>(data));
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
    if (value == nullptr) return;
    gchar* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
    g_object_unref(value);
    std::shared_ptr<Page> page = weak->lock();
    if (text != nullptr && page && page->current_) page->TakeFunctions(text);
    g_free(text);
  }

  void TakeFunctions(std::string_view answer) {
    std::size_t end = answer.find('\n');
    std::string_view href = answer.substr(0, end);
    std::string_view mark = std::string_view(uri_).substr(uri_.rfind('?'));
    if (href.size() < mark.size() || href.substr(href.size() - mark.size()) != mark) return;
    while (end != std::string_view::npos) {
      std::size_t next = answer.find('\n', end + 1);
      functions_.emplace(answer.substr(end + 1, next == std::string_view::npos ? next : next - end - 1));
      end = next;
    }
    listed_ = true;
  }

  bool current_ = true;
  WebKitWebView* view_ = nullptr;
  std::string uri_;
  std::set<std::string, std::less<>> functions_;
  bool listed_ = false;
};

GtkBrowser::GtkBrowser(GtkWidget* parent, Rect bounds) : parentWidget_(parent), bounds_(bounds) {
  g_object_add_weak_pointer(G_OBJECT(parentWidget_), reinterpret_cast<gpointer*>(&parentWidget_));
  drawnHandler_ = g_signal_connect_after(parentWidget_, "draw", G_CALLBACK(OnParentDrawn), this);
}

// Making the first view sets up WebKit in this process (a tenth of a second and
// more) and starts its web process (half a second more). Done when the first
// page comes, the map would lag the clip that brought it; done while the
// window is first drawn, it would hold that frame back. So it is done once the
// window's first frame is out, when the program has nothing else to do; the
// view stays hidden on an empty page until a page comes.
gboolean GtkBrowser::OnParentDrawn(GtkWidget* parent, cairo_t*, gpointer self) {
  auto* browser = static_cast<GtkBrowser*>(self);
  g_signal_handler_disconnect(parent, browser->drawnHandler_);
  browser->drawnHandler_ = 0;
  browser->startSource_ = g_idle_add_full(G_PRIORITY_LOW, StartWebKit, browser, nullptr);
  return FALSE;
}

gboolean GtkBrowser::StartWebKit(gpointer self) {
  auto* browser = static_cast<GtkBrowser*>(self);
  browser->startSource_ = 0;
  if (browser->view_ == nullptr && !browser->page_) {
    browser->EnsureView();
    if (browser->view_ != nullptr) webkit_web_view_load_uri(browser->view_, "about:blank");
  }
  return G_SOURCE_REMOVE;
}

GtkBrowser::~GtkBrowser() {
  if (loadSource_ != 0) g_source_remove(loadSource_);
  if (startSource_ != 0) g_source_remove(startSource_);
  if (drawnHandler_ != 0 && parentWidget_ != nullptr) g_signal_handler_disconnect(parentWidget_, drawnHandler_);
  Leave();
  if (view_ != nullptr) {
    g_signal_handlers_disconnect_by_data(webkit_web_view_get_user_content_manager(view_), this);
    if (!viewGone_) {
      g_signal_handlers_disconnect_by_data(view_, this);
      Forget(view_);
      gtk_widget_destroy(GTK_WIDGET(view_));
    }
    g_object_unref(view_);
  }
  if (parentWidget_ != nullptr)
    g_object_remove_weak_pointer(G_OBJECT(parentWidget_), reinterpret_cast<gpointer*>(&parentWidget_));
}

void GtkBrowser::EnsureView() {
  if (view_ != nullptr || parentWidget_ == nullptr) return;
  view_ = NewView();
  g_object_ref_sink(view_);
  LiveViews().push_back(view_);
  // Where a page leaves its background open, the player's dark panel shows.
  const GdkRGBA black{0, 0, 0, 1};
  webkit_web_view_set_background_color(view_, &black);
  // The keyboard stays with the player's own windows.
  gtk_widget_set_can_focus(GTK_WIDGET(view_), FALSE);
  g_signal_connect(view_, "load-changed", G_CALLBACK(OnLoadChanged), this);
  g_signal_connect(view_, "destroy", G_CALLBACK(OnViewDestroyed), this);
  // The channel a page's script talks to the program by (connected before it opens).
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_);
  g_signal_connect(content, "script-message-received::zelvik", G_CALLBACK(OnMessage), this);
  webkit_user_content_manager_register_script_message_handler(content, "zelvik");
  gtk_fixed_put(GTK_FIXED(parentWidget_), GTK_WIDGET(view_), bounds_.x, bounds_.y);
  gtk_widget_set_size_request(GTK_WIDGET(view_), std::max(bounds_.width, 0), std::max(bounds_.height, 0));
}

void GtkBrowser::OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
  auto* browser = static_cast<GtkBrowser*>(self);
  if (!browser->onMessage_) return;
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  gchar* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : jsc_value_to_json(value, 0);
  const std::string message = text != nullptr ? text : "";
  g_free(text);
  // A copy: the handler may replace itself or end this browser.
  const std::function<void(const std::string&)> handler = browser->onMessage_;
  handler(message);
}

void GtkBrowser::OnViewDestroyed(GtkWidget*, gpointer self) {
  auto* browser = static_cast<GtkBrowser*>(self);
  browser->viewGone_ = true;
  Forget(browser->view_);
}

void GtkBrowser::Move(Rect bounds) {
  bounds_ = bounds;
  if (view_ == nullptr || viewGone_) return;
  gtk_fixed_move(GTK_FIXED(parentWidget_), GTK_WIDGET(view_), bounds.x, bounds.y);
  gtk_widget_set_size_request(GTK_WIDGET(view_), std::max(bounds.width, 0), std::max(bounds.height, 0));
}

void GtkBrowser::ShowView(bool shown) {
  if (view_ == nullptr || viewGone_) return;
  gtk_widget_set_visible(GTK_WIDGET(view_), shown);
  // GTK keeps the size a widget had when it was hidden: a move meanwhile must count.
  if (shown) gtk_widget_queue_resize(GTK_WIDGET(view_));
}

void GtkBrowser::Leave() {
  if (page_) page_->Leave();
  page_.reset();
}

void GtkBrowser::Navigate(const std::string& path) {
  bool wasShowing = page_ != nullptr;
  Leave();
  pendingPath_ = path;
  if (path.empty()) {
    if (loadSource_ != 0) g_source_remove(loadSource_);
    loadSource_ = 0;
    ShowView(false);
    // The page's script stops with it.
    if (wasShowing && view_ != nullptr && !viewGone_) webkit_web_view_load_uri(view_, "about:blank");
    return;
  }
  page_ = std::make_shared<Page>(FileUri(path, ++loads_));
  // The file is read after the current handler, which may still be writing it.
  if (loadSource_ == 0) loadSource_ = g_idle_add(LoadLater, this);
}

gboolean GtkBrowser::LoadLater(gpointer self) {
  auto* browser = static_cast<GtkBrowser*>(self);
  browser->loadSource_ = 0;
  browser->LoadPendingPage();
  return G_SOURCE_REMOVE;
}

void GtkBrowser::LoadPendingPage() {
  if (!page_) return;
  EnsureView();
  gchar* contents = nullptr;
  gsize length = 0;
  if (view_ == nullptr || viewGone_ || !g_file_get_contents(pendingPath_.c_str(), &contents, &length, nullptr)) {
    // Nothing to show: the page stays without functions.
    ShowView(false);
    return;
  }
  page_->Attach(view_);
  GBytes* bytes = g_bytes_new_take(contents, length);
  webkit_web_view_load_bytes(view_, bytes, "text/html", "UTF-16LE", page_->Uri().c_str());
  g_bytes_unref(bytes);
  ShowView(true);
}

std::shared_ptr<BrowserDocument> GtkBrowser::Document() { return page_; }

void GtkBrowser::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* browser = static_cast<GtkBrowser*>(self);
  if (event == WEBKIT_LOAD_FINISHED && browser->page_ && !browser->page_->Listed())
    browser->page_->ListFunctions(browser->page_);
}

}  // namespace platform::gtk

extern "C" __attribute__((visibility("default"))) platform::Browser* zelvik_webkit_browser_new(GtkWidget* parent,
                                                                                               platform::Rect bounds) {
  return new platform::gtk::GtkBrowser(parent, bounds);
}
