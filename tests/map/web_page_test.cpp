// The script bridge on the simulated desktop's browser: what a call reaches,
// and what it answers and records when it cannot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "map/explorer1.h"
#include "map/web_page.h"
#include "tests/map_service/map_page_text.h"
#include "tests/support/headless_fixture.h"

namespace {

namespace fs = std::filesystem;
using platform::headless::BrowserCall;

// LastError reports a heading line and then the cause. A failed BindDocument records the first of
// these texts, and a CallScript that finds no script records the second.
const std::u16string kNullPointer = u"JSCall Error:\nNULL pointer";
const std::u16string kNoScript = u"JSCall Error:\nCannot GetScript";

class WebPageTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The process id in the name keeps test processes running at the same time from sharing one
    // page file.
    page = fs::temp_directory_path() / ("zelvik-web-page-" + std::to_string(::getpid()) + ".html");
    // The page is written as UTF-16 little-endian bytes, the player's page encoding. It declares
    // only moveMap, with two parameters.
    std::ofstream(page, std::ios::binary)
        << map_page_text::Utf16Le("<html><script>function moveMap( x, y ) {}</script></html>");
    ASSERT_TRUE(window.CreateTopLevel(nullptr, {0, 0, 400, 400}, true));
    ASSERT_TRUE(browser.Create(window, {10, 10, 300, 300}, 1012));
  }
  void TearDown() override {
    fs::remove(page);
    HeadlessTest::TearDown();
  }
  // Reads the calls recorded by the most recently created browser in the headless backend, which
  // is the one SetUp made.
  const std::vector<BrowserCall>& Calls() { return Backend().Browsers().back()->Calls(); }
  void Load() {
    browser.Navigate(page.string());
    // Navigation finishes only when pending work runs, so the page and its script exist only after
    // RunPending.
    RunPending();
  }

  fs::path page;
  Window window;
  CExplorer1 browser;
  CWebPage bridge;
};

TEST_F(WebPageTest, ACallReachesThePagesFunctionWithItsTextsInOrder) {
  Load();
  ASSERT_TRUE(bridge.BindDocument(browser.Document()));
  EXPECT_TRUE(bridge.CallScript("moveMap", u"37.5", u"-200.25"));
  // An empty text and one holding quotes, a parenthesis and a semicolon must reach the page
  // unchanged as two separate arguments.
  EXPECT_TRUE(bridge.CallScript("moveMap", {u"", u"\u00e9'\");"}));
  ASSERT_EQ(Calls().size(), 2u);
  EXPECT_EQ(Calls()[0].arguments, (std::vector<std::string>{"37.5", "-200.25"}));
  EXPECT_EQ(Calls()[1].arguments, (std::vector<std::string>{"", "\u00e9'\");"}));
  EXPECT_TRUE(bridge.LastError().empty());
}

TEST_F(WebPageTest, WithoutADocumentTheCallFailsAndSaysItHasNoScript) {
  EXPECT_FALSE(bridge.BindDocument(browser.Document())) << "no page yet";
  EXPECT_EQ(bridge.LastError(), kNullPointer);
  EXPECT_FALSE(bridge.CallScript("moveMap", u"1", u"2"));
  EXPECT_EQ(bridge.LastError(), kNoScript);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(WebPageTest, AFunctionThePageLacksOrHasNotLoadedYetFailsWithoutATrace) {
  browser.Navigate(page.string());
  ASSERT_TRUE(bridge.BindDocument(browser.Document()));
  // Navigate has queued the page but not run it, so a document binds while moveMap is not yet
  // defined.
  EXPECT_FALSE(bridge.CallScript("moveMap", u"1", u"2")) << "the page loads after this handler";
  RunPending();
  bridge.RecordError("earlier");
  // Function names match case-sensitively, so "movemap" is missing. The failure must leave the
  // earlier recorded error untouched; RecordError adds the heading to it.
  EXPECT_FALSE(bridge.CallScript("movemap", u"1", u"2"));
  EXPECT_EQ(bridge.LastError(), u"JSCall Error:\nearlier");
  EXPECT_TRUE(bridge.CallScript("moveMap", u"1", u"2"));
}

TEST_F(WebPageTest, BindingNoDocumentKeepsTheOneBoundBeforeUntilItsPageIsLeft) {
  Load();
  ASSERT_TRUE(bridge.BindDocument(browser.Document()));
  browser.Navigate("");
  EXPECT_FALSE(browser.Document());
  EXPECT_FALSE(bridge.BindDocument(browser.Document()));
  EXPECT_EQ(bridge.LastError(), kNullPointer);
  // The failed bind keeps the earlier document rather than clearing it.
  EXPECT_TRUE(bridge.HasDocument());
  // The page it was bound to is gone from the browser, and its script with it.
  EXPECT_FALSE(bridge.CallScript("moveMap", u"1", u"2"));
  EXPECT_EQ(bridge.LastError(), kNoScript);
}

}  // namespace
