// The browser: a page file loads once the handler that asked for it has
// returned, then its functions can be called; an empty address stops showing
// it; and a drag over the page moves neither its window nor the keyboard.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/browser.h"
#include "tests/contract/contract_test.h"

namespace {

namespace fs = std::filesystem;
using platform::BrowserDocument;

// The longest wait, in milliseconds, for a page's functions to appear.
constexpr int kLoadWaitMs = 30000;
// The browser's place in the top window. Pages are black, so a point inside it shows whether the
// page is drawn or the window's background shows through.
constexpr platform::Rect kPlace{40, 30, 200, 150};
const platform::Colour kBlack = platform::Rgb(0, 0, 0);

// A black page with script functions of the given names.
std::string PageWith(const std::vector<std::string>& functions) {
  // Each function takes two arguments and returns their sum, so a call with any two strings is a
  // call to a real function.
  std::string page = "<html><head><script type='text/javascript'>\n";
  for (const std::string& name : functions) page += "function " + name + "(a, b) { return a + b; }\n";
  return page + "</script></head><body bgcolor='black'></body></html>";
}

// The top window answers hit tests as a caption. A drag that reached it would move the window, and
// the drag test checks that one over the page does not.
class BrowserContract : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    // The process id keeps concurrent runs from sharing a page folder.
    dir = fs::temp_directory_path() / ("zelvik-browser-contract-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    top.background = platform::Rgb(60, 80, 100);
    top.hitTest = platform::HitTest::Caption;
    ASSERT_TRUE(top.CreateTopLevel(nullptr, {150, 120, 300, 220}));
    ASSERT_TRUE(child.CreateChild(top, {250, 180, 40, 30}, 1, true));
    ShowAndWait(top);
    browser = platform::CreateBrowser(top, kPlace);
  }
  void TearDown() override {
    // The browser goes before the window it was created on.
    browser.reset();
    top.Destroy();
    fs::remove_all(dir);
    ContractTest::TearDown();
  }

  // Writes a page file as the map pages are written: UTF-16 little-endian, no byte order mark.
  std::string Write(const std::string& name, const std::string& ascii) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    // For ASCII text, each character followed by a zero byte is its UTF-16 little-endian form; "a"
    // becomes 0x61 0x00.
    for (char c : ascii) out << c << '\0';
    return (dir / name).string();
  }
  bool WaitForFunction(const std::string& name) {
    // Polls until there is a document and it has the function, or until kLoadWaitMs passes.
    return WaitFor([&] { return browser->Document() && browser->Document()->HasFunction(name); }, kLoadWaitMs);
  }
  // From page to top-window coordinates: {100, 75} becomes {140, 105}, the middle of the 200 by
  // 150 page.
  Point InPage(Point p) const { return {kPlace.x + p.x, kPlace.y + p.y}; }

  fs::path dir;
  // Both windows record into one log, so their events keep one order.
  std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
  RecordingWindow top{"top", log};
  RecordingWindow child{"child", log};
  std::unique_ptr<platform::Browser> browser;
};

TEST_F(BrowserContract, APageLoadsOnceTheHandlerHasReturnedAndAnswersForItsFunctions) {
  EXPECT_EQ(browser->Document(), nullptr) << "no page yet";
  EXPECT_EQ(browser->Bounds(), kPlace);
  // The file is written after the browser was asked for it, in the same handler.
  std::string path = (dir / "page.html").string();
  browser->Navigate(path);
  Write("page.html", PageWith({"moveMap", "initialize"}));
  // The document exists as soon as Navigate returns, with script but without functions; those come
  // only once loading has run.
  std::shared_ptr<BrowserDocument> page = browser->Document();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->HasScript());
  EXPECT_FALSE(page->HasFunction("moveMap")) << "not loaded yet";
  EXPECT_FALSE(page->CallFunction("moveMap", {"1", "2"}));

  ASSERT_TRUE(WaitForFunction("moveMap"));
  EXPECT_TRUE(page->HasFunction("initialize"));
  // Function names match case by case.
  EXPECT_FALSE(page->HasFunction("movemap"));
  EXPECT_FALSE(page->CallFunction("missing", {}));
  // An argument holding quotes and script text still makes a call that succeeds.
  EXPECT_TRUE(page->CallFunction("moveMap", {"1", "');alert(1);//"}));
  EXPECT_TRUE(WaitShows(top, InPage({100, 75}), kBlack));
}

TEST_F(BrowserContract, AnEmptyAddressStopsShowingThePageAndLeavesItWithoutScript) {
  browser->Navigate(Write("page.html", PageWith({"moveMap"})));
  ASSERT_TRUE(WaitForFunction("moveMap"));
  ASSERT_TRUE(WaitShows(top, InPage({100, 75}), kBlack));
  std::shared_ptr<BrowserDocument> page = browser->Document();
  browser->Navigate("");
  // An empty address drops the document. The page already held keeps existing but has lost its
  // script, so calls on it fail.
  EXPECT_EQ(browser->Document(), nullptr);
  EXPECT_FALSE(page->HasScript());
  EXPECT_FALSE(page->CallFunction("moveMap", {"1", "2"}));
  EXPECT_TRUE(WaitShows(top, InPage({100, 75}), top.background)) << "the window shows through";

  // A file that cannot be read shows nothing either.
  browser->Navigate((dir / "missing.html").string());
  // Half a second for the failed load to run its course, then a single look rather than a wait.
  D().RunFor(500);
  EXPECT_TRUE(Shows(top, InPage({100, 75}), top.background));
  // A file that cannot be read still leaves a document, but one without functions.
  EXPECT_FALSE(browser->Document()->HasFunction("moveMap"));

  // Moved, a page shows at its new place.
  browser->Move({10, 10, 100, 80});
  browser->Navigate((dir / "page.html").string());
  ASSERT_TRUE(WaitForFunction("moveMap"));
  // {50, 40} lies inside the moved place, which spans 10 to 110 across and 10 to 90 down.
  EXPECT_TRUE(WaitShows(top, {50, 40}, kBlack));
  // InPage({150, 110}) is {190, 140}: inside the old place but outside the new one, so the
  // background shows there.
  EXPECT_TRUE(WaitShows(top, InPage({150, 110}), top.background));
}

TEST_F(BrowserContract, BrowsersOfTwoWindowsKeepTheirOwnPagesAndOutliveEachOther) {
  RecordingWindow other{"other", log};
  other.background = platform::Rgb(100, 60, 80);
  ASSERT_TRUE(other.CreateTopLevel(nullptr, {500, 120, 300, 220}));
  ShowAndWait(other);
  std::unique_ptr<platform::Browser> second = platform::CreateBrowser(other, kPlace);
  const auto secondHas = [&](const std::string& name) {
    return WaitFor([&] { return second->Document() && second->Document()->HasFunction(name); }, kLoadWaitMs);
  };
  browser->Navigate(Write("one.html", PageWith({"first"})));
  second->Navigate(Write("two.html", PageWith({"second"})));
  ASSERT_TRUE(WaitForFunction("first"));
  ASSERT_TRUE(secondHas("second"));
  EXPECT_FALSE(browser->Document()->HasFunction("second"));
  EXPECT_FALSE(second->Document()->HasFunction("first"));
  EXPECT_TRUE(second->Document()->CallFunction("second", {"1", "2"}));
  EXPECT_TRUE(WaitShows(other, InPage({100, 75}), kBlack));

  // The first window and its browser go; the second browser loads and calls on.
  browser.reset();
  top.Destroy();
  second->Navigate(Write("three.html", PageWith({"third"})));
  ASSERT_TRUE(secondHas("third"));
  EXPECT_TRUE(second->Document()->CallFunction("third", {"1", "2"}));
  EXPECT_TRUE(WaitShows(other, InPage({100, 75}), kBlack));
  second.reset();
  other.Destroy();
}

TEST_F(BrowserContract, ADragOverThePageMovesNeitherItsWindowNorTheKeyboard) {
  browser->Navigate(Write("page.html", PageWith({"moveMap"})));
  ASSERT_TRUE(WaitForFunction("moveMap"));
  ASSERT_TRUE(WaitShows(top, InPage({100, 75}), kBlack));
  // Focus goes to the child, so a key that the drag pulled to the top window would be counted
  // there.
  child.SetFocus();
  Point from = On(top, InPage({100, 75}));
  D().Press(from);
  // Four steps of 10 by 8 carry the pointer to 40 by 32 from where it was pressed.
  for (int step = 1; step <= 4; ++step) D().MoveMouse({from.x + 10 * step, from.y + 8 * step});
  D().Release({from.x + 40, from.y + 32});
  D().RunFor(300);
  // Even with the window answering as a caption, a drag over the page leaves its bounds unchanged.
  EXPECT_EQ(top.Bounds(), (Rect{150, 120, 300, 220}));
  D().PressKey(top, platform::Key::Down);
  // The Down key sent to the top window still reaches the child, which holds focus, exactly once.
  ASSERT_TRUE(WaitFor([&] { return child.Count("key") == 1; }));
  EXPECT_EQ(top.Count("key"), 0);
}

}  // namespace
