// The full-screen view of the real player: a double click on the playing video
// moves the picture into the view and back, and playback carries on.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/e2e/player_session.h"

using namespace std::chrono_literals;

namespace {

constexpr platform::Point kViewClose{741 + 32, 10 + 16};
constexpr platform::Rect kViewPicture{10, 70, 800, 480};

class FullScreenEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(session.Start({3, 10, 20}), ""); }
  void TearDown() override { EXPECT_TRUE(session.Close()); }

  // The view's top-left corner on the screen, once it shows.
  std::optional<platform::Point> WaitForView() {
    for (int i = 0; i < 50; ++i) {
      if (auto at = session.Screen().FindWindow("Screen")) return at;
      std::this_thread::sleep_for(100ms);
    }
    return std::nullopt;
  }
  // The second the view's picture shows and the elapsed time the panel shows.
  std::pair<std::optional<int>, std::optional<int>> ViewAndPanel(platform::Point view) {
    platform::Bitmap shot = session.Screen().Capture({view.x, view.y, 820, 560});
    std::optional<int> picture = e2e::PictureSecond(shot, kViewPicture);
    return {picture, e2e::Read(session.Shot()).elapsed};
  }

  e2e::PlayerSession session;
};

TEST_F(FullScreenEndToEnd, ThePictureMovesIntoTheViewAndBackWhilePlaybackGoesOn) {
  session.Click(e2e::kFirstRow);
  std::this_thread::sleep_for(700ms);
  session.Click(e2e::kPlayButton);
  std::this_thread::sleep_for(1500ms);
  session.DoubleClick({19 + 300, 68 + 175});
  std::optional<platform::Point> view = WaitForView();
  ASSERT_TRUE(view.has_value()) << "no view opened";
  EXPECT_EQ(*view, (platform::Point{20, 20}));
  // The view lies over the panel; dragged by its skin beside the main window, both show.
  session.Screen().Drag({view->x + 300, view->y + 30}, {view->x + 300 + 1000, view->y + 30});
  std::this_thread::sleep_for(500ms);
  view = session.Screen().FindWindow("Screen");
  ASSERT_TRUE(view.has_value());
  ASSERT_EQ(view->x, 1020) << "the view was not dragged beside the main window";

  // The elapsed time keeps counting, and the view shows the second the panel shows.
  std::this_thread::sleep_for(1500ms);
  auto [pictureBefore, elapsedBefore] = ViewAndPanel(*view);
  std::this_thread::sleep_for(2000ms);
  auto [pictureAfter, elapsedAfter] = ViewAndPanel(*view);
  ASSERT_TRUE(pictureBefore && pictureAfter && elapsedBefore && elapsedAfter);
  EXPECT_GE(*pictureAfter - *pictureBefore, 1);
  EXPECT_GE(*elapsedAfter - *elapsedBefore, 1);
  EXPECT_LE(std::abs(*pictureAfter - *elapsedAfter), 1);

  // The view goes, the picture is back in the main window and still playing.
  session.Screen().Click({view->x + kViewClose.x, view->y + kViewClose.y});
  std::this_thread::sleep_for(1000ms);
  EXPECT_FALSE(session.Screen().FindWindow("Screen").has_value());
  std::optional<int> back = e2e::Read(session.Shot()).pictureSecond;
  std::this_thread::sleep_for(1500ms);
  std::optional<int> later = e2e::Read(session.Shot()).pictureSecond;
  ASSERT_TRUE(back && later);
  EXPECT_GE(*later - *back, 1);
}

TEST_F(FullScreenEndToEnd, ASecondDoubleClickOnTheMainWindowOpensASecondView) {
  session.Click(e2e::kFirstRow);
  std::this_thread::sleep_for(700ms);
  session.DoubleClick({19 + 300, 68 + 175});
  std::optional<platform::Point> first = WaitForView();
  ASSERT_TRUE(first.has_value());
  // Moved out of the way by its skin, as a user would.
  session.Screen().Drag({first->x + 300, first->y + 30}, {first->x + 300, first->y + 530});
  std::this_thread::sleep_for(500ms);
  std::optional<platform::Point> moved = session.Screen().FindWindow("Screen");
  ASSERT_TRUE(moved.has_value());
  EXPECT_EQ(moved->y, first->y + 500);
  session.DoubleClick({19 + 300, 68 + 175});
  std::this_thread::sleep_for(1000ms);
  std::optional<platform::Point> second = session.Screen().FindWindow("Screen");
  ASSERT_TRUE(second.has_value());
  // FindWindow gives the first match; both views are there when one sits at (20, 20) and one lower.
  platform::Bitmap top = session.Screen().Capture({20, 20, 820, 560});
  EXPECT_TRUE(e2e::PictureSecond(top, kViewPicture).has_value()) << "the second view shows the picture";
}

}  // namespace
