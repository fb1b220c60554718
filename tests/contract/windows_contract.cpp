// Windows on the screen: top-level and child windows at pixel positions, what
// the screen shows of their backing bitmaps, show and hide, move and size, and
// erase and paint on invalidation.

#include <initializer_list>

#include "tests/contract/contract_test.h"

namespace {

using platform::Rgb;

constexpr platform::Colour kParent = Rgb(200, 30, 30);
constexpr platform::Colour kChild = Rgb(30, 30, 200);
constexpr platform::Colour kSibling = Rgb(30, 200, 30);
constexpr platform::Colour kInk = Rgb(250, 250, 20);

// Fixture for the window tests. The top-level window sits at 120,90 with size 200x150, and the
// child sits at 20,30 with size 50x40 inside it. SetUp does not show them, so each test shows the
// top-level window itself. Both windows write to one shared log.
class WindowsContract : public ContractTest {
 protected:
  void SetUp() override {
    ContractTest::SetUp();
    top.background = kParent;
    child.background = kChild;
    ASSERT_TRUE(top.CreateTopLevel(nullptr, {120, 90, 200, 150}));
    ASSERT_TRUE(child.CreateChild(top, {20, 30, 50, 40}, 11, true));
  }

  // Shows the top-level window with `sibling` over the child's corner.
  void ShowWithSibling(RecordingWindow& sibling) {
    sibling.background = kSibling;
    // The sibling covers 60..99 by 50..89, and the child covers 20..69 by 30..69, so the two
    // overlap over 60..69 by 50..69.
    ASSERT_TRUE(sibling.CreateChild(top, {60, 50, 40, 40}, 12, true));
    ShowAndWait(top);
    // The waits check the child's first pixel and the sibling's last pixel, so both are on screen
    // before any comparison.
    ASSERT_TRUE(WaitShows(child, {0, 0}, kChild));
    ASSERT_TRUE(WaitShows(sibling, {39, 39}, kSibling));
  }

  struct Seen {
    Point at;  // in the top-level window
    platform::Colour colour;
  };
  // Takes one screenshot and checks every listed point against it, so all points come from the
  // same frame.
  void ExpectScreen(std::initializer_list<Seen> seen) {
    platform::Bitmap screen = D().ScreenPixels(top);
    for (const Seen& c : seen)
      EXPECT_EQ(screen.Pixel(c.at.x, c.at.y), c.colour) << "at " << c.at.x << "," << c.at.y;
  }

  std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
  RecordingWindow top{"top", log};
  RecordingWindow child{"child", log};
};

TEST_F(WindowsContract, ChildWindowsShowOverTheirParentAtTheirPixelPositions) {
  EXPECT_EQ(top.ScreenOrigin(), (Point{120, 90}));
  // The child's screen origin is the parent's origin plus its offset: 120+20 = 140 and 90+30 =
  // 120.
  EXPECT_EQ(child.ScreenOrigin(), (Point{140, 120}));
  RecordingWindow sibling{"sibling", log};
  ASSERT_NO_FATAL_FAILURE(ShowWithSibling(sibling));
  // Each pair of points straddles an edge. 59,69 is the child's last pixel outside the overlap,
  // and 60,69 shows the sibling, so the later sibling lies over the child.
  ExpectScreen({
      {{19, 30}, kParent}, {{20, 29}, kParent}, {{20, 30}, kChild},   {{59, 69}, kChild},
      {{60, 69}, kSibling}, {{69, 50}, kSibling}, {{70, 30}, kParent}, {{20, 70}, kParent},
      {{99, 89}, kSibling}, {{100, 89}, kParent},
  });
}

TEST_F(WindowsContract, DrawingOutsideAPaintShowsBeneathTheWindowsAboveIt) {
  RecordingWindow sibling{"sibling", log};
  ASSERT_NO_FATAL_FAILURE(ShowWithSibling(sibling));
  // As a timer draws the panel or a video frame: straight through a device context.
  top.GetDC().FillRect(top.ClientRect(), kInk);
  ASSERT_TRUE(WaitShows(top, {150, 120}, kInk));
  child.GetDC().FillRect(child.ClientRect(), kInk);
  ASSERT_TRUE(WaitShows(child, {5, 5}, kInk));
  // The sibling was never drawn on, so it still shows its own colour over both inked windows.
  ExpectScreen({{{5, 5}, kInk}, {{59, 69}, kInk}, {{60, 69}, kSibling}, {{99, 89}, kSibling}, {{100, 89}, kInk}});
}

TEST_F(WindowsContract, AHiddenChildShowsItsParentUnderneath) {
  ShowAndWait(top);
  ASSERT_TRUE(WaitShows(child, {5, 5}, kChild));
  child.Show(false);
  EXPECT_TRUE(WaitShows(top, {25, 35}, kParent));
  child.Show(true);
  EXPECT_TRUE(WaitShows(top, {25, 35}, kChild));
}

TEST_F(WindowsContract, MovingAndSizingTakeEffectOnTheScreen) {
  ShowAndWait(top);
  ASSERT_TRUE(WaitShows(child, {5, 5}, kChild));
  // Only entries added after the move are searched for the erase.
  std::size_t before = log->size();
  child.Move({100, 10, 80, 60});
  EXPECT_EQ(child.ClientSize(), (platform::Size{80, 60}));
  // The new bounds run 100..179 by 10..69, so 179,69 is the moved child's last pixel.
  EXPECT_TRUE(WaitShows(top, {179, 69}, kChild));
  // The child's old place now shows the parent.
  EXPECT_TRUE(WaitShows(top, {25, 35}, kParent));
  // The grown window was erased and painted again.
  EXPECT_TRUE(WaitFor([&] { return IndexOf(*log, "child paint") >= 0 && child.Count("paint") >= 2; }));
  EXPECT_NE(std::find(log->begin() + static_cast<long>(before), log->end(), "child erase"), log->end());

  top.Move({300, 200, 200, 150});
  // The child keeps its offset, so its origin becomes 300+100 = 400 and 200+10 = 210.
  EXPECT_EQ(child.ScreenOrigin(), (Point{400, 210}));
  // The moved window takes the pointer at its new place.
  top.logMoves = false;
  // The point 10,120 is outside the moved child, which covers 100..179 by 10..69, so the press
  // belongs to the top-level window.
  D().Press(On(top, {10, 120}));
  D().Release(On(top, {10, 120}));
  EXPECT_TRUE(WaitFor([&] { return top.Count("up") == 1; }));
  EXPECT_EQ(top.Entries("down"), (std::vector<std::string>{"top down 10,120"}));
}

TEST_F(WindowsContract, InvalidatingErasesWhenAskedAndPaints) {
  ShowAndWait(top);
  ASSERT_TRUE(WaitFor([&] { return child.Count("paint") >= 1; }));
  // Clearing the log lets Entries list only what this invalidation causes.
  log->clear();
  child.Invalidate(true);
  ASSERT_TRUE(WaitFor([&] { return child.Count("paint") == 1; }));
  EXPECT_EQ(child.Entries(), (std::vector<std::string>{"child erase", "child paint"}));
  log->clear();
  child.Invalidate(false);
  ASSERT_TRUE(WaitFor([&] { return child.Count("paint") == 1; }));
  EXPECT_EQ(child.Entries(), (std::vector<std::string>{"child paint"}));

  // What the paint handler draws is what the screen shows.
  child.paint = [](platform::DrawContext& dc) { dc.FillRect({10, 10, 5, 5}, kInk); };
  // No erase is asked for. The point 12,12 lies inside the 5x5 square drawn from 10,10.
  child.Invalidate(false);
  EXPECT_TRUE(WaitShows(child, {12, 12}, kInk));
}

TEST_F(WindowsContract, DrawingOutsideAPaintShowsAndStaysUntilRepainted) {
  ShowAndWait(top);
  ASSERT_TRUE(WaitShows(child, {5, 5}, kChild));
  {
    // The braces end the drawing context before the waits below.
    platform::DrawContext dc = child.GetDC();
    dc.FillRect({0, 0, 10, 10}, kInk);
  }
  EXPECT_TRUE(WaitShows(child, {5, 5}, kInk));
  // The point 15,15 is outside the 10x10 square, so it keeps the child's colour.
  EXPECT_TRUE(Shows(child, {15, 15}, kChild));
  // After 200 ms the ink still shows, so nothing repainted it in between.
  D().RunFor(200);
  EXPECT_TRUE(Shows(child, {5, 5}, kInk));
  // The erase brings back the child's background over the ink.
  child.Invalidate(true);
  EXPECT_TRUE(WaitShows(child, {5, 5}, kChild));
}

}  // namespace
