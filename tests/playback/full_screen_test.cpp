/*
 * Drives the player through the headless backend to check the full-screen view. A double-click on
 * the engine's picture opens a CScreenPop and moves the engine's clip window into the view's
 * picture window without changing the media graph's state. Mini, close, a window-manager close
 * request or a double-click on the view's picture each put the clip window back into the main
 * window's video host. The fixture lists two 10.3-second clips and plays the first with a
 * double-click on its row. It finds views by scanning the backend's visible top-level windows and
 * checks pictures by reading screen pixels against ShadeOf.
 */
#include <gtest/gtest.h>

#include "clip_list/clip_list_dlg.h"
#include "playback/mclick_pop.h"
#include "playback/playback_clock.h"
#include "playback/screen_dlg.h"
#include "playback/screen_pop.h"
#include "tests/support/player_fixture.h"

namespace {

using GraphState = platform::headless::HeadlessMediaGraph::State;

// The shade the simulated clips show for a second.
platform::Colour ShadeOf(int second) {
  // Grey level in 40..239. Second 3 gives 40 + 39 = 79, and second 16 gives 40 + 208 % 200 = 48,
  // so neighbouring seconds get different shades.
  int shade = 40 + (second * 13) % 200;
  return platform::Rgb(shade, shade, shade);
}

class FullScreenTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    StartPlayer();
    for (const char* name : {"NOR_0001_20261210_083000.avi", "NOR_0002_20261210_083100.avi"})
      MakeClip(std::string("DCIM/00000/") + name, 10.3);
    // Listing the folder fills the list view with rows, which PlayFirstClip double-clicks.
    List().ListFolder((card / "DCIM" / "00000").string());
  }
  void PlayFirstClip() {
    DoubleClick(RowsOfList(), RowCentre(0));
    // Half a second lets the double-click's open and play take effect before a test looks at the
    // engine or the screen.
    Advance(500);
  }
  platform::Window& RowsOfList() { return Backend().ListViews().front()->View(); }
  Point RowCentre(int row) { return Backend().ListViews().front()->RowCentre(row); }
  // The top-level windows that are full-screen views, oldest first.
  std::vector<CScreenPop*> Views() {
    std::vector<CScreenPop*> views;
    for (platform::Window* w : Backend().TopLevels())
      if (auto* view = dynamic_cast<CScreenPop*>(w); view != nullptr && view->IsVisible()) views.push_back(view);
    return views;
  }
  // What the screen shows in the middle of a view's picture.
  platform::Colour PictureOf(CScreenPop& view) { return ScreenPixel(view, {10 + 400, 70 + 240}); }
  // The main window's video area starts at (19,68), and this point lies 300 by 175 into it.
  platform::Colour PictureInMainWindow() { return ScreenPixel(*player, {19 + 300, 68 + 175}); }
};

TEST_F(FullScreenTest, ADoubleClickMovesThePlayingPictureIntoTheViewAndPlaybackGoesOn) {
  PlayFirstClip();
  DoubleClick(Engine());
  ASSERT_EQ(Views().size(), 1u);
  CScreenPop& view = *Views()[0];
  // Rect is x, y, width, height: the view sits at (20,20) and is 820 by 560, with its picture
  // starting at (10,70) inside it.
  EXPECT_EQ(view.Bounds(), (platform::Rect{20, 20, 820, 560}));
  EXPECT_EQ(Engine().clipWindow, &view.PictureWindow());
  EXPECT_EQ(Graph().CurrentState(), GraphState::Running);
  Advance(3000);
  // The picture in the view is the second the panel shows, and the time keeps counting.
  EXPECT_EQ(ElapsedTimeOnScreen(), "00:03");
  EXPECT_EQ(PictureOf(view), ShadeOf(3));
  EXPECT_EQ(Engine().state, CScreenDlg::Playing);
  // The picture fills the view's 800 x 480 video area.
  EXPECT_EQ(ScreenPixel(view, {10, 70}), ShadeOf(3));
  // (809,549) is 10 + 799 by 70 + 479, the last pixel of the 800 x 480 picture area.
  EXPECT_EQ(ScreenPixel(view, {809, 549}), ShadeOf(3));
}

TEST_F(FullScreenTest, MiniCloseTheWindowManagerAndADoubleClickOnThePictureEachBringThePictureBack) {
  PlayFirstClip();
  // Each way first opens a fresh view. Playback must keep running after every close, and the main
  // window must show the current second again.
  for (int way = 0; way < 4; ++way) {
    SCOPED_TRACE(way);
    DoubleClick(Engine());
    ASSERT_EQ(Views().size(), 1u);
    CScreenPop& view = *Views()[0];
    if (way == 0) Click(view.miniButton);
    if (way == 1) Click(view.closeButton);
    if (way == 2) DoubleClick(*view.doubleClickLayer);
    if (way == 3) Backend().RequestClose(view);
    EXPECT_TRUE(Views().empty());
    EXPECT_EQ(Engine().clipWindow, Engine().videoHost);
    EXPECT_EQ(Graph().CurrentState(), GraphState::Running);
    Advance(1000);
    // The whole second of the graph's position picks the shade the main window should show.
    int second = static_cast<int>(Graph().CurrentPosition());
    EXPECT_EQ(PictureInMainWindow(), ShadeOf(second));
  }
}

TEST_F(FullScreenTest, APausedClipStaysPausedInTheView) {
  PlayFirstClip();
  Click(player->pauseButton);
  DoubleClick(Engine());
  ASSERT_EQ(Views().size(), 1u);
  EXPECT_EQ(Graph().CurrentState(), GraphState::Paused);
  EXPECT_EQ(PictureOf(*Views()[0]), ShadeOf(0));
  Click(Views()[0]->closeButton);
  EXPECT_EQ(Graph().CurrentState(), GraphState::Paused);
}

TEST_F(FullScreenTest, TheNextClipPlaysInsideTheViewAndItsDoubleClickStillWorks) {
  PlayFirstClip();
  DoubleClick(Engine());
  ASSERT_EQ(Views().size(), 1u);
  CScreenPop& view = *Views()[0];
  // 500 + 11000 ms runs past the first clip's 10.3 s.
  Advance(11000);  // the first clip ends, the second begins
  EXPECT_NE(Graph().Path().find("NOR_0002"), std::string::npos);
  EXPECT_EQ(Graph().CurrentState(), GraphState::Running);
  // The layer's weak reference must now lock to the engine's current media control, or the
  // double-click below would act on the ended clip.
  EXPECT_EQ(view.doubleClickLayer->mediaControl.lock(), Engine().mediaControl);
  Advance(2000);
  EXPECT_EQ(PictureOf(view), ShadeOf(static_cast<int>(Graph().CurrentPosition())));
  DoubleClick(*view.doubleClickLayer);
  EXPECT_TRUE(Views().empty());
  EXPECT_EQ(Graph().CurrentState(), GraphState::Running);
}

TEST_F(FullScreenTest, ASecondDoubleClickOnTheMainWindowOpensASecondView) {
  PlayFirstClip();
  DoubleClick(Engine());
  ASSERT_EQ(Views().size(), 1u);
  Drag(*Views()[0], {300, 30}, {300, 530});  // out of the way of the main window's picture
  DoubleClick(Engine());
  std::vector<CScreenPop*> views = Views();
  ASSERT_EQ(views.size(), 2u);
  // The newest view takes the picture, and closing it leaves the older view open.
  EXPECT_EQ(Engine().clipWindow, &views[1]->PictureWindow());
  Click(views[1]->closeButton);
  EXPECT_EQ(Views().size(), 1u) << "the first view stays open";
  Click(Views()[0]->closeButton);
  EXPECT_TRUE(Views().empty());
}

TEST_F(FullScreenTest, WithoutAClipNoViewOpens) {
  // SetUp only lists the folder, so no clip is open when the view is asked for.
  Engine().OpenFullScreen();
  EXPECT_TRUE(Views().empty());
}

TEST_F(FullScreenTest, TheViewIsDraggedByItsSkinButNotByItsPicture) {
  PlayFirstClip();
  DoubleClick(Engine());
  CScreenPop& view = *Views()[0];
  Drag(view, {300, 30}, {340, 60});
  // Both drags use the backend's Drag. The skin drag moves the top-left from (20,20) by (40,30).
  // The drag on the picture layer must leave it there.
  EXPECT_EQ(view.Bounds().TopLeft(), (Point{60, 50}));
  Drag(*view.doubleClickLayer, {100, 100}, {200, 200});
  EXPECT_EQ(view.Bounds().TopLeft(), (Point{60, 50}));
}

TEST_F(FullScreenTest, EnterAndEscapeCloseNothing) {
  PlayFirstClip();
  DoubleClick(Engine());
  CScreenPop& view = *Views()[0];
  // Focus sits on the picture layer so both key presses go to it.
  view.doubleClickLayer->SetFocus();
  PressKey(platform::Key::Enter);
  PressKey(platform::Key::Escape);
  EXPECT_EQ(Views().size(), 1u);
}

}  // namespace
