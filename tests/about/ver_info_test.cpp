/*
 * Tests the version window that the main window's Version button opens: where it lands, what it
 * shows and which input closes it. OpenAndDo arms a callback for the idle moments of the window's
 * modal run and then clicks the button. The callback records a screenshot and the bounds before it
 * runs the test's action.
 */
#include "about/ver_info.h"

#include <gtest/gtest.h>

#include "platform/resources.h"
#include "tests/support/player_fixture.h"

namespace {

class VersionTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    StartPlayer();
  }
  // Opens the window with the Version button; `act` runs while it is up and
  // says whether it closed the window.
  void OpenAndDo(const std::function<bool(CVerInfo&)>& act) {
    bool acted = false;
    WhenModalIdle(
        [&] {
          // The guard makes the callback act only once, however often the modal loop goes idle.
          if (acted) return false;
          acted = true;
          CVerInfo* window = player->versionDialog;
          EXPECT_NE(window, nullptr);
          if (window == nullptr) return false;
          shown = Screenshot(*window);
          bounds = window->Bounds();
          closed = act(*window);
          // If the action did not close the window, cancelling it lets the modal run end.
          if (!closed) window->EndDialog(platform::kIdCancel);  // the test ends it itself
          return true;
        },
        0);
    Click(player->versionButton);
  }
  platform::Bitmap shown;
  platform::Rect bounds{};
  bool closed = false;
};

TEST_F(VersionTest, OpensOverTheMainWindowAndClosesByItsButton) {
  OpenAndDo([&](CVerInfo& window) {
    Click(window.closeButton);
    return !window.IsCreated() || !window.InModalRun() || window.ModalEndPending();
  });
  // Checks the window's position and size on screen, and a skin pixel that must match bitmap 259.
  EXPECT_EQ(bounds, (platform::Rect{320, 270, 360, 236}));
  EXPECT_EQ(shown.Pixel(20, 100), platform::LoadBitmapResource(259).Pixel(20, 100));
  EXPECT_EQ(player->versionDialog, nullptr);
}

TEST_F(VersionTest, ADoubleClickClosesItButASingleClickOrEscapeDoesNot) {
  bool stayedOpen = false;
  OpenAndDo([&](CVerInfo& window) {
    Click(window, Point{100, 150});
    PressKey(platform::Key::Escape);
    PressKey(platform::Key::Enter);
    stayedOpen = !window.ModalEndPending();
    DoubleClick(window, Point{100, 150});
    return window.ModalEndPending();
  });
  // Escape, Enter and a single click left the window open, and only the double click ended it.
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(closed);
}

}  // namespace
