// The settings window of the real player: opened by the Setting button over a
// playing clip, it shows the card's config.sys in its skin and takes typing
// from the real keyboard under each edit's rules.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/gtk/removable_drives.h"
#include "platform/resources.h"
#include "tests/e2e/player_session.h"
#include "tools/card/card_config.h"

using namespace std::chrono_literals;

namespace {

constexpr platform::Point kSettingButton{683 + 29, 429 + 20};
constexpr platform::Point kSettingsPlace{300, 300};
constexpr platform::Rect kVehicleEdit{241, 311, 171, 30};
constexpr platform::Rect kDriverEdit{241, 368, 171, 30};
constexpr platform::Rect kNewPasswordEdit{57, 311, 143, 30};
constexpr platform::Rect kTimeZoneBox{473, 311, 188, 30};

class SettingsEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(session.Start({3, 10, 20}), ""); }
  void TearDown() override { EXPECT_TRUE(session.Close()); }

  x_screen::Display& Screen() { return session.Screen(); }
  platform::Point At(platform::Point client) { return {kSettingsPlace.x + client.x, kSettingsPlace.y + client.y}; }
  platform::Bitmap Shot(platform::Rect area) {
    return Screen().Capture({kSettingsPlace.x + area.x, kSettingsPlace.y + area.y, area.width, area.height});
  }
  // The window's skin in an area, as the artwork draws it.
  static platform::Bitmap Skin(platform::Rect area) {
    const platform::Bitmap& skin = platform::LoadBitmapResource(218);
    platform::Bitmap part(area.width, area.height);
    for (int y = 0; y < area.height; ++y)
      for (int x = 0; x < area.width; ++x) part.SetPixel(x, y, skin.Pixel(area.x + x, area.y + y));
    return part;
  }
  // Whether a face of 11 x 11 (a radio's ring) shows at a place of the window.
  bool ShowsFace(platform::Point at, int id) {
    const platform::Bitmap& face = platform::LoadBitmapResource(id);
    return Shot({at.x, at.y, face.Width(), face.Height()}) == face;
  }
  // Whether the sensitivity slider at `top` shows its thumb at `position` (0 to 6).
  bool ThumbAt(int top, int position) {
    const platform::Bitmap& thumb = platform::LoadBitmapResource(241);
    int left = 3 + static_cast<int>(std::lround(position * (236 - 6 - thumb.Width()) / 6.0));
    platform::Bitmap shot = Shot({462 + left, top, thumb.Width(), thumb.Height()});
    for (int y = 0; y < thumb.Height(); ++y)
      for (int x = 0; x < thumb.Width(); ++x)
        if (thumb.Pixel(x, y) != platform::Rgb(255, 255, 255) && shot.Pixel(x, y) != thumb.Pixel(x, y)) return false;
    return true;
  }
  // Types into an edit as a person does (a click at its right end, then keys),
  // then moves the focus on with Tab so that no caret shows in it; what it shows.
  platform::Bitmap TypeInto(platform::Rect edit, const std::string& text) {
    Screen().Click(At({edit.Right() - 6, edit.y + edit.height / 2}));
    std::this_thread::sleep_for(200ms);
    Screen().Type(text);
    Screen().PressKey("Tab");
    std::this_thread::sleep_for(400ms);
    return Shot(edit);
  }

  e2e::PlayerSession session;
};

TEST_F(SettingsEndToEnd, OpensOverAPlayingClipOnTheCardsSettingsAndTakesRealTyping) {
  session.Click(e2e::kFirstRow);
  std::this_thread::sleep_for(700ms);
  session.Click(e2e::kPlayButton);
  // A busy machine may take a while to start the clip; the test waits for it to run.
  int pictureSecond = 0;
  for (int attempt = 0; attempt < 75 && pictureSecond < 1; ++attempt) {
    std::this_thread::sleep_for(200ms);
    pictureSecond = e2e::Read(session.Shot()).pictureSecond.value_or(0);
  }
  ASSERT_GE(pictureSecond, 1) << "the clip plays";

  session.Click(kSettingButton);
  std::optional<platform::Point> window;
  for (int i = 0; i < 50 && !window; ++i) {
    window = Screen().FindWindow("Zelvik Control Box");
    if (!window) std::this_thread::sleep_for(100ms);
  }
  ASSERT_TRUE(window.has_value()) << "the settings window did not show";
  EXPECT_EQ(*window, kSettingsPlace);
  std::this_thread::sleep_for(800ms);

  // The skin, and the card's settings in it.
  for (platform::Rect bare : {platform::Rect{0, 0, 300, 14}, {20, 60, 8, 350}, {440, 270, 270, 10}})
    EXPECT_EQ(Shot(bare), Skin(bare)) << bare.x << "," << bare.y;
  const DeviceConfig card = card::DemoConfig();
  EXPECT_TRUE(ShowsFace({285, 111}, card.autoMirror ? 246 : 247));
  EXPECT_TRUE(ShowsFace({219, 164}, 246)) << "10 Min";
  EXPECT_TRUE(ShowsFace({58, 261}, 246)) << "NOT USE PASSWORD";
  EXPECT_TRUE(ShowsFace({483, 377}, 246)) << "audio On";
  EXPECT_TRUE(ThumbAt(108, card.sensitivityX));
  EXPECT_TRUE(ThumbAt(167, card.sensitivityY));
  EXPECT_TRUE(ThumbAt(223, card.sensitivityZ));
  for (platform::Rect filled : {kVehicleEdit, kDriverEdit, kTimeZoneBox})
    EXPECT_NE(Shot(filled), Skin(filled)) << "a text shows at " << filled.x << "," << filled.y;

  // The vehicle number takes digits only, four at most.
  const platform::Bitmap empty = Skin(kVehicleEdit);
  EXPECT_EQ(TypeInto(kVehicleEdit, "\b\b\b\b"), empty);
  EXPECT_EQ(TypeInto(kVehicleEdit, "ab"), empty) << "letters are refused";
  EXPECT_NE(TypeInto(kVehicleEdit, "12"), empty);
  const platform::Bitmap fourDigits = TypeInto(kVehicleEdit, "\b\b1234");
  EXPECT_EQ(TypeInto(kVehicleEdit, "\b\b\b\b123456"), fourDigits);
  // The driver name takes letters; the password, once in use, shows stars whatever the digits.
  EXPECT_NE(TypeInto(kDriverEdit, std::string(12, '\b') + "KIM"), Skin(kDriverEdit));
  Screen().Click(At({58 + 5, 235 + 5}));
  std::this_thread::sleep_for(300ms);
  const platform::Bitmap twelve = TypeInto(kNewPasswordEdit, "12");
  EXPECT_NE(twelve, Skin(kNewPasswordEdit));
  EXPECT_EQ(TypeInto(kNewPasswordEdit, "\b\b34"), twelve);

  // Save answers with the card message where no removable drive is mounted.
  Screen().Click(At({56 + 61, 420 + 16}));
  std::this_thread::sleep_for(800ms);
  bool removable = !platform::gtk::RemovableDriveMounts().empty();
  const char* answer = removable ? "message box: PLEASE ENTER PASSWORD" : "message box: PLEASE INSERT ZELVIK SD CARD.";
  EXPECT_NE(session.ErrorOutput().find(answer), std::string::npos) << session.ErrorOutput();
  EXPECT_TRUE(Screen().FindWindow("Zelvik Control Box").has_value()) << "nothing saved, the window stays";

  // Exit; the clip was stopped at its first picture, and stays there.
  Screen().Click(At({566 + 61, 420 + 16}));
  std::this_thread::sleep_for(800ms);
  EXPECT_FALSE(Screen().FindWindow("Zelvik Control Box").has_value());
  EXPECT_EQ(e2e::Read(session.Shot()).pictureSecond, 0);
  std::this_thread::sleep_for(1500ms);
  EXPECT_EQ(e2e::Read(session.Shot()).pictureSecond, 0);
}

}  // namespace
