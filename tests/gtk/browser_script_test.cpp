// Script calls in the WebKit browser: the arguments reach the page's function
// as the very texts given, whatever they hold, and run nothing of their own;
// the browser keeps nothing of its pages on disk; and it starts WebKit once
// its window is drawn, before any page, without showing anything.

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <webkit2/webkit2.h>

#include "platform/browser.h"
#include "platform/gtk/gtk_native_window.h"
#include "platform/window.h"
#include "tests/gtk/desktop_fixture.h"

namespace {

namespace fs = std::filesystem;

class BrowserScriptTest : public DesktopTest {
 protected:
  void SetUp() override {
    DesktopTest::SetUp();
    page = fs::temp_directory_path() / ("zelvik-browser-script-" + std::to_string(::getpid()) + ".html");
    // The page shows what its function was given in its title; `hit` marks script that ran otherwise.
    std::string html =
        "<html><head><script>var hit = 0;\n"
        "function record(a, b) { document.title = typeof a + ':' + a + '|' + typeof b + ':' + b + '|' + hit; }\n"
        "</script></head><body></body></html>";
    std::ofstream out(page, std::ios::binary);
    for (char c : html) out << c << '\0';
    ASSERT_TRUE(top.CreateTopLevel(nullptr, {0, 0, 200, 200}, true));
    browser = platform::CreateBrowser(top, {0, 0, 200, 200});
  }
  void TearDown() override {
    browser.reset();
    top.Destroy();
    fs::remove(page);
    DesktopTest::TearDown();
  }
  // The title of the WebKit view the browser placed in the window (the browser
  // itself comes from the module, its class unknown here).
  WebKitWebView* View() {
    GList* children = gtk_container_get_children(GTK_CONTAINER(platform::gtk::GtkNativeWindow::Of(top)->Widget()));
    WebKitWebView* view = nullptr;
    for (GList* child = children; child != nullptr; child = child->next) {
      if (WEBKIT_IS_WEB_VIEW(child->data)) view = WEBKIT_WEB_VIEW(child->data);
    }
    g_list_free(children);
    return view;
  }
  std::string Title() {
    WebKitWebView* view = View();
    const char* title = view != nullptr ? webkit_web_view_get_title(view) : nullptr;
    return title != nullptr ? title : "";
  }

  fs::path page;
  platform::Window top;
  std::unique_ptr<platform::Browser> browser;
};

TEST_F(BrowserScriptTest, ArgumentsArriveAsTheStringsGiven) {
  browser->Navigate(page.string());
  ASSERT_TRUE(real_display::RunUntil([&] { return browser->Document()->HasFunction("record"); }, 30000));
  const std::pair<std::string, std::string> cases[] = {
      {"37.5", "127"},
      {"');hit=1;//", "\");hit=2;//"},
      {"</script><script>hit=3</script>", "${hit=4}"},
      {"", "\u00e9\u4e2d\\n"},
  };
  for (const auto& [a, b] : cases) {
    ASSERT_TRUE(browser->Document()->CallFunction("record", {a, b}));
    const std::string expected = "string:" + a + "|string:" + b + "|0";
    EXPECT_TRUE(real_display::RunUntil([&] { return Title() == expected; }, 10000)) << Title() << " for " << expected;
  }
}

// The pages are the player's own and written anew each run: WebKit keeps
// their cache, cookies and storage in memory, never in folders of its own in
// the user's home.
TEST_F(BrowserScriptTest, TheViewKeepsNothingOnDisk) {
  browser->Navigate(page.string());
  ASSERT_TRUE(real_display::RunUntil([&] { return browser->Document()->HasFunction("record"); }, 30000));
  ASSERT_NE(View(), nullptr);
  EXPECT_TRUE(webkit_web_view_is_ephemeral(View()));
  EXPECT_TRUE(webkit_website_data_manager_is_ephemeral(webkit_web_view_get_website_data_manager(View())));
}

// WebKit starts once the window is out, so that the first page shows without
// that wait; the view stays hidden until a page comes, then shows that page.
TEST_F(BrowserScriptTest, WebKitStartsHiddenOnceTheWindowIsDrawn) {
  ASSERT_TRUE(real_display::RunUntil([&] { return View() != nullptr; }, 30000));
  EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(View())));
  EXPECT_FALSE(browser->Document());
  ASSERT_TRUE(real_display::RunUntil([&] { return webkit_web_view_get_uri(View()) != nullptr; }, 30000));
  EXPECT_STREQ(webkit_web_view_get_uri(View()), "about:blank");

  browser->Navigate(page.string());
  ASSERT_TRUE(real_display::RunUntil([&] { return browser->Document()->HasFunction("record"); }, 30000));
  EXPECT_TRUE(gtk_widget_get_visible(GTK_WIDGET(View())));
  ASSERT_TRUE(browser->Document()->CallFunction("record", {"a", "b"}));
  EXPECT_TRUE(real_display::RunUntil([&] { return Title() == "string:a|string:b|0"; }, 10000)) << Title();
}

}  // namespace
