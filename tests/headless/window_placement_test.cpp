// Where top-level windows go on the screen: where the program puts them when that
// lies inside the work area; otherwise inside it, clear of the owner's controls.

#include <gtest/gtest.h>

#include "platform/window_placement.h"
#include "tests/support/headless_fixture.h"
#include "tests/support/recording_window.h"

namespace {

using platform::Rect;
using platform::ScreenSurroundings;

// A main window of 999 x 780 at the screen's corner, with a row of buttons
// along its lower part and a close button at its top right.
constexpr Rect kMain{0, 0, 999, 780};
const std::vector<Rect> kMainControls = {{509, 429, 232, 40}, {908, 10, 64, 32}, {19, 68, 601, 350}};

TEST(WindowPlacement, KeepsItsPlaceWhenItFitsAndOtherwiseStaysClearOfTheOwnersControls) {
  struct Case {
    const char* name;
    Rect wanted;
    ScreenSurroundings around;
    Rect placed;
  } cases[] = {
      {"inside the work area: left where it is, over its owner or not", {510, 10, 660, 560},
       {{0, 0, 1920, 1200}, kMain, kMainControls}, {510, 10, 660, 560}},
      {"no owner, above the top: moved down just enough", {510, -141, 660, 560}, {{0, 0, 1920, 1200}, {}, {}},
       {510, 0, 660, 560}},
      {"no owner, past the right and bottom edges of a panel-topped screen", {1500, 900, 660, 560},
       {{0, 27, 1920, 1173}, {}, {}}, {1260, 640, 660, 560}},
      {"above the top with room beside the owner: flush to its right", {510, -141, 660, 560},
       {{0, 0, 1920, 1200}, kMain, kMainControls}, {999, 0, 660, 560}},
      {"taller than the room beside it, with room below the owner", {510, -141, 660, 900},
       {{0, 0, 1280, 1800}, kMain, kMainControls}, {510, 780, 660, 900}},
      {"no room clear of the owner: over it, clear of its controls", {510, -141, 660, 300},
       {{0, 0, 1280, 800}, kMain, kMainControls}, {620, 500, 660, 300}},
      {"larger than the work area: at its start", {-50, -50, 2000, 1300}, {{0, 0, 1920, 1200}, kMain, kMainControls},
       {0, 0, 2000, 1300}},
      {"on a second monitor, its own work area", {3000, 1100, 660, 560},
       {{1920, 0, 1280, 1024}, {}, {}}, {2540, 464, 660, 560}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect placed = platform::PlaceOnScreen(c.wanted, c.around);
    EXPECT_EQ(placed, c.placed) << placed.x << "," << placed.y;
  }
}

// Where nothing fits clear of the controls, the place that covers the fewest.
TEST(WindowPlacement, WhereEveryPlaceCoversAControlTheFewestAreCovered) {
  // Work area 800 x 600, the owner over all of it, a 400 x 300 window: controls in three corners.
  const std::vector<Rect> controls = {{0, 0, 10, 10}, {790, 0, 10, 10}, {0, 590, 10, 10}, {395, 295, 10, 10}};
  const Rect placed = platform::PlaceOnScreen({-100, -100, 400, 300}, {{0, 0, 800, 600}, Rect{0, 0, 800, 600}, controls});
  int covered = 0;
  for (const Rect& c : controls) covered += platform::Intersect(placed, c).Empty() ? 0 : 1;
  EXPECT_EQ(covered, 1) << placed.x << "," << placed.y;
  EXPECT_EQ(platform::Intersect(placed, {0, 0, 800, 600}), placed);
}

class PlacedWindowTest : public HeadlessTest {};

// The window core asks the backend for the work area whenever a top-level
// window is made or moved; children keep their places.
TEST_F(PlacedWindowTest, TopLevelWindowsAreMadeAndMovedInsideTheWorkArea) {
  Backend().SetWorkArea(Rect{0, 0, 1920, 1200});
  RecordingWindow main("main"), button("button"), map("map"), box("box");
  ASSERT_TRUE(main.CreateTopLevel(nullptr, kMain, true));
  ASSERT_TRUE(button.CreateChild(main, {509, 429, 58, 40}, 1, true));
  ASSERT_TRUE(map.CreateTopLevel(&main, {510, -141, 660, 560}, true));
  EXPECT_EQ(map.Bounds(), (Rect{999, 0, 660, 560}));
  map.Move({900, 700, 660, 560});  // past the bottom: moved up, and off its owner
  EXPECT_EQ(map.Bounds(), (Rect{999, 640, 660, 560}));
  map.Move({100, 100, 660, 560});  // fits: over the owner as the program asks
  EXPECT_EQ(map.Bounds(), (Rect{100, 100, 660, 560}));
  ASSERT_TRUE(box.CreateChild(map, {-20, -20, 10, 10}, 2, true));
  EXPECT_EQ(box.Bounds(), (Rect{-20, -20, 10, 10}));

  Backend().SetWorkArea(std::nullopt);  // no screen to keep to
  map.Move({510, -141, 660, 560});
  EXPECT_EQ(map.Bounds(), (Rect{510, -141, 660, 560}));
}

}  // namespace
